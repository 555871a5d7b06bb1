#include "platform/qt/WindowHost.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/UserDefaults.h"
#include "platform/qt/ControlPeer.h"
#include "platform/qt/EventConversion.h"
#include "platform/qt/FocusFrame.h"
#include "platform/qt/PeerWidget.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/WindowFrameAutosave.h"
#include "platform/ui/View.h"

namespace pellora::platform {

namespace {
std::vector<WindowHost*>& hosts() {
  static std::vector<WindowHost*> all;
  return all;
}

// A saved frame is used only where some screen still shows it.
bool onSomeScreen(const QRect& frame) {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->availableGeometry().intersects(frame)) return true;
  }
  return false;
}
}  // namespace

void QtWindowBackend::attach(Window& window) { new WindowHost(window); }

WindowHost::WindowHost(Window& window) : QWidget(nullptr), window_(&window) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Tab may land here, a click may not: Qt gives a click's focus to the nearest parent that takes
  // clicks, and a click on the menu bar or on plain content would take the keyboard from the field
  // that has it (a view that takes the keyboard when clicked asks for it itself).
  setFocusPolicy(Qt::TabFocus);
  setMouseTracking(true);
  contentArea_ = new QWidget(this);
  contentArea_->setMouseTracking(true);
  focusFrame_ = new FocusFrame(*this);
  window.setPeer(this);
  hosts().push_back(this);
  const Size size = window.contentSize();
  resize(std::max(1, static_cast<int>(std::lround(size.width))), std::max(1, static_cast<int>(std::lround(size.height))));
  windowChanged(window);
}

WindowHost::~WindowHost() {
  std::erase(hosts(), this);
  if (window_ != nullptr && window_->peer() == this) window_->setPeer(nullptr);
}

WindowHost* WindowHost::of(const Window& window) { return dynamic_cast<WindowHost*>(window.peer()); }

void WindowHost::layoutShownWindows() {
  const std::vector<WindowHost*> shown = hosts();
  for (WindowHost* host : shown) {
    if (host->window_ == nullptr || !host->isVisible()) continue;
    host->window_->layoutIfNeeded();
    host->followMinimumSize();
    host->focusFrame_->follow();
  }
}

void WindowHost::releaseAll() {
  while (!hosts().empty()) delete hosts().back();
}

void WindowHost::setMenuBar(QMenuBar* bar) {
  if (bar == menuBar_) return;
  const int contentHeight = height() - menuBarHeight();
  delete menuBar_;
  menuBar_ = bar;
  if (bar != nullptr) {
    bar->setParent(this);
    bar->show();
  }
  resize(width(), contentHeight + menuBarHeight());
  placeBars();
}

int WindowHost::menuBarHeight() const { return menuBar_ != nullptr ? menuBar_->sizeHint().height() : 0; }

void WindowHost::placeBars() {
  const int bar = menuBarHeight();
  if (menuBar_ != nullptr) menuBar_->setGeometry(0, 0, width(), bar);
  contentArea_->setGeometry(0, bar, width(), std::max(0, height() - bar));
}

void WindowHost::orderFront(Window& window) {
  if (!frameRestored_) {
    frameRestored_ = true;
    const bool restored = restoreFrame();
    if (window.centerRequested() && !restored) center(window);
    window.clearCenterRequest();
  }
  window.layoutIfNeeded();
  followMinimumSize();
  // Without a first responder the window itself takes the keyboard when it becomes active, rather
  // than Qt's pick of a first control (a pop-up there would change with the arrow keys unseen).
  if (window.firstResponder() == nullptr && focusWidget() == nullptr) setFocus(Qt::OtherFocusReason);
  show();
  raise();
  activateWindow();
}

bool WindowHost::restoreFrame() {
  if (window_ == nullptr) return false;
  const auto saved = WindowFrameAutosave::restore(UserDefaults::standard(), window_->frameAutosaveName());
  if (!saved || !onSomeScreen(*saved)) return false;
  setGeometry(*saved);
  return true;
}

void WindowHost::center(Window&) {
  QScreen* shownOn = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (shownOn == nullptr) return;
  QRect frame = frameGeometry();
  frame.moveCenter(shownOn->availableGeometry().center());
  move(frame.topLeft());
}

// A name given to a shown window: its saved frame comes back; without one, the frame is saved.
void WindowHost::frameAutosaveNameChanged(Window&) {
  frameRestored_ = true;
  if (!restoreFrame()) saveFrame();
}

void WindowHost::orderOut(Window&) {
  saveFrame();
  hide();
}

void WindowHost::windowChanged(Window& window) {
  // The desktop draws the title bar: a hidden title leaves it empty (the window list then shows the
  // application's name). The content already fills all the area under the bar.
  setWindowTitle(window.titleVisible() ? toQString(window.title()) : QString());
  followContentView();
  followFirstResponder();
}

// Qt's focus follows our first responder: a control's own widget, else the window itself.
void WindowHost::followFirstResponder() {
  View* responder = window_ != nullptr ? window_->firstResponder() : nullptr;
  ControlPeer* peer = responder != nullptr ? ControlPeer::of(*responder) : nullptr;
  QWidget* target = peer != nullptr ? peer->controlWidget() : this;
  if (target->focusProxy() != nullptr) target = target->focusProxy();
  if (focusFrame_ != nullptr) focusFrame_->follow();
  if (peer == nullptr && responder == nullptr && (focusWidget() == nullptr || focusWidget() == this)) return;
  if (target->hasFocus()) return;
  // Reached by Tab or Backtab, the control hears so: a field then selects its whole text.
  const Window::KeyViewMove move = window_ != nullptr ? window_->keyViewMove() : Window::KeyViewMove::none;
  target->setFocus(move == Window::KeyViewMove::next       ? Qt::TabFocusReason
                   : move == Window::KeyViewMove::previous ? Qt::BacktabFocusReason
                                                           : Qt::OtherFocusReason);
}

void WindowHost::windowDestroyed(Window& window) {
  window.setPeer(nullptr);
  window_ = nullptr;
  hide();
  deleteLater();
}

void WindowHost::followContentView() {
  View* content = window_ != nullptr ? window_->contentView() : nullptr;
  if (content_ != nullptr && content_->view() == content) return;
  if (content_ != nullptr && content_->view() != nullptr) delete content_;
  content_ = content != nullptr ? PeerWidget::attach(*content, contentArea_) : nullptr;
}

// The window cannot be made smaller than its content's required constraints allow.
void WindowHost::followMinimumSize() {
  if (window_ == nullptr) return;
  const Size least = window_->contentMinSize();
  const QSize minimum(static_cast<int>(std::ceil(least.width - 1e-6)),
                      static_cast<int>(std::ceil(least.height - 1e-6)) + menuBarHeight());
  if (minimum != minimumSize()) setMinimumSize(minimum);
}

void WindowHost::saveFrame() {
  if (window_ == nullptr || !isVisible()) return;
  WindowFrameAutosave::save(UserDefaults::standard(), window_->frameAutosaveName(), geometry());
}

void WindowHost::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeBars();
  if (window_ == nullptr) return;
  window_->setContentSize(Size{static_cast<double>(width()), static_cast<double>(height() - menuBarHeight())});
  window_->layoutIfNeeded();
  saveFrame();
}

void WindowHost::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  saveFrame();
}

void WindowHost::closeEvent(QCloseEvent* event) {
  saveFrame();
  QWidget::closeEvent(event);
  if (window_ != nullptr) window_->orderOut();
}

// Keys the focused control's widget left alone, or keys for a first responder without a widget of
// its own: the window's key equivalents first (default and cancel buttons), then the responder.
void WindowHost::keyPressEvent(QKeyEvent* event) {
  if (window_ == nullptr) return QWidget::keyPressEvent(event);
  const Event key = keyEvent(*event, EventType::keyDown);
  if (window_->performKeyEquivalent(key)) return;
  View* responder = window_->firstResponder();
  if (responder == nullptr || ControlPeer::of(*responder) != nullptr) return QWidget::keyPressEvent(event);
  responder->keyDown(key);
}

bool WindowHost::focusNextPrevChild(bool next) {
  if (window_ == nullptr) return false;
  next ? window_->selectNextKeyView() : window_->selectPreviousKeyView();
  return true;
}

void WindowHost::pointerMoved(QPointF position, Qt::KeyboardModifiers modifiers) {
  if (window_ == nullptr) return;
  window_->mouseMovedTo(Point{position.x(), height() - position.y()}, modifierFlags(modifiers));
}

void WindowHost::pointerLeft() {
  if (window_ != nullptr) window_->mouseExitedWindow();
}

void WindowHost::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  pointerLeft();
}

bool PointerTracker::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseMove || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  auto* host = dynamic_cast<WindowHost*>(widget->window());
  if (host == nullptr) return false;
  auto* move = static_cast<QMouseEvent*>(event);
  const QPointF position = widget->mapTo(host, move->position());
  // A move that goes up the parents is one move.
  if (host == lastHost_ && position == lastPosition_) return false;
  lastHost_ = host;
  lastPosition_ = position;
  host->pointerMoved(position, move->modifiers());
  return false;
}

void WindowHost::keyReleaseEvent(QKeyEvent* event) {
  View* responder = window_ != nullptr ? window_->firstResponder() : nullptr;
  if (responder == nullptr) return QWidget::keyReleaseEvent(event);
  responder->keyUp(keyEvent(*event, EventType::keyUp));
}

}  // namespace pellora::platform
