/*
 * Shows a popover in a WindowHost that is created on first show and then reused. It is placed by
 * PopoverPlacement within the free area of the screen under its anchor. While the popover shows,
 * an application-wide event filter sends presses outside the host to mouseDownOutside and key
 * presses inside it to keyDown. close removes the filter and hides the host; the destructor also
 * deletes the host.
 */
#include "platform/qt/QtPopoverPeer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "platform/qt/EventConversion.h"
#include "platform/qt/PeerWidget.h"
#include "platform/qt/WindowHost.h"

namespace pellora::platform {

namespace {
QRect toQRect(const Rect& rect) {
  // Width and height are rounded on their own, not derived from the rounded edges: x 0.4 with
  // width 10.4 gives x 0 and width 10.
  return QRect(static_cast<int>(std::lround(rect.minX())), static_cast<int>(std::lround(rect.minY())),
               static_cast<int>(std::lround(rect.width())), static_cast<int>(std::lround(rect.height())));
}

// The widget's rectangle on the screen, when it shows.
bool containsGlobal(const QWidget* widget, QPoint global) {
  return widget != nullptr && widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(global));
}
}  // namespace

QtPopoverPeer::QtPopoverPeer(Popover& popover) : popover_(popover) {}

QtPopoverPeer::~QtPopoverPeer() {
  if (filtering_) qApp->removeEventFilter(this);
  // host_ is a QPointer, so it reads null if Qt has already deleted the host, and nothing is
  // deleted twice.
  if (host_ != nullptr) {
    popover_.hostWindow().setPeer(nullptr);
    delete host_.data();
  }
}

QWidget* QtPopoverPeer::widget() const { return host_.data(); }

Rect QtPopoverPeer::anchorOnScreen() const {
  View* view = popover_.positioningView();
  PeerWidget* peer = view != nullptr ? PeerWidget::of(*view) : nullptr;
  if (peer == nullptr) return Rect();
  const Rect rect = popover_.positioningRect();
  // Both corners are mapped and then normalized with min and abs. For example, a at (100,50) and b
  // at (40,80) give origin (40,50) and size 60×30.
  const QPointF a = peer->mapToGlobal(peer->widgetPoint(rect.origin));
  const QPointF b = peer->mapToGlobal(peer->widgetPoint(Point{rect.maxX(), rect.maxY()}));
  return Rect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
}

void QtPopoverPeer::show(Popover& popover) {
  if (host_ == nullptr) {
    auto* host = new WindowHost(popover.hostWindow());
    // One that leaves the keyboard where it is floats like a tooltip: window systems (the offscreen
    // one too) activate a shown tool window, which would take the focus from the field being typed in.
    Qt::WindowFlags flags = (popover.activates() ? Qt::Tool : Qt::ToolTip) | Qt::FramelessWindowHint;
    if (!popover.activates()) flags |= Qt::WindowDoesNotAcceptFocus;
    host->setWindowFlags(flags);
    host->setAttribute(Qt::WA_ShowWithoutActivating, !popover.activates());
    if (!popover.activates()) host->setFocusPolicy(Qt::NoFocus);
    host_ = host;
  }
  const Rect anchor = anchorOnScreen();
  QScreen* screen = QGuiApplication::screenAt(toQRect(anchor).center());
  // When the anchor's centre is on no screen, the primary screen is used. With no screen at all, a
  // 65536-pixel square is assumed.
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect free = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
  const Size size = popover.contentSize();
  const PopoverPlacement placement = PopoverPlacement::place(
      anchor, size, popover.preferredEdge(), Rect(free.x(), free.y(), free.width(), free.height()));
  host_->setGeometry(toQRect(placement.frame));
  host_->show();
  if (popover.activates()) {
    host_->raise();
    host_->activateWindow();
  }
  // The flag ensures repeated shows install the filter once. close and the destructor remove it
  // only when it was installed.
  if (!filtering_) {
    qApp->installEventFilter(this);
    filtering_ = true;
  }
}

void QtPopoverPeer::close(Popover&) {
  if (filtering_) {
    qApp->removeEventFilter(this);
    filtering_ = false;
  }
  // The host is hidden, not deleted, so the next show reuses it with its window flags already set.
  if (host_ != nullptr) host_->hide();
}

bool QtPopoverPeer::eventFilter(QObject* watched, QEvent* event) {
  // Mouse presses always pass on unchanged. Only a key press the popover handles is consumed.
  if (!popover_.isShown() || host_ == nullptr || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (event->type() == QEvent::MouseButtonPress) {
    // A press travels up the parents; once it closed the popover, the rest find it closed.
    const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    // A press inside the host belongs to the popover's own content and is left alone.
    if (containsGlobal(host_, global)) return false;
    View* pointedAt = popover_.positioningView();
    popover_.mouseDownOutside(pointedAt != nullptr && containsGlobal(PeerWidget::of(*pointedAt), global));
    return false;
  }
  // Keys count only when the receiving widget's top-level window is the host, so typing elsewhere
  // never reaches the popover.
  if (event->type() == QEvent::KeyPress && widget->window() == host_) {
    return popover_.keyDown(keyEvent(*static_cast<QKeyEvent*>(event), EventType::keyDown));
  }
  return false;
}

}  // namespace pellora::platform
