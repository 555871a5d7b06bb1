#include "platform/qt/FocusFrame.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/qt/PeerWidget.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace pellora::platform {

namespace {
constexpr double ringWidth = 2.5;
constexpr double ringRadius = 4;

// The view the ring goes round: the responder, or the scroll view whose document it is.
const View* framedView(const View& responder) {
  const View* clip = responder.superview();
  const auto* scroll = clip != nullptr ? dynamic_cast<const ScrollView*>(clip->superview()) : nullptr;
  return scroll != nullptr && scroll->documentView() == &responder ? scroll : &responder;
}
}  // namespace

FocusFrame::FocusFrame(WindowHost& host) : QWidget(&host), host_(host) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  hide();
}

QWidget* FocusFrame::framedWidget() const {
  const Window* window = host_.window();
  const View* responder = window != nullptr ? window->firstResponder() : nullptr;
  if (responder == nullptr || responder->isHiddenOrHasHiddenAncestor()) return nullptr;
  PeerWidget* peer = PeerWidget::of(*framedView(*responder));
  return peer != nullptr && peer->isVisible() ? peer : nullptr;
}

void FocusFrame::follow() {
  QWidget* framed = framedWidget();
  QRect shown;
  if (framed != nullptr) {
    full_ = QRect(framed->mapTo(&host_, QPoint(0, 0)), framed->size());
    // Cut to what every widget around it shows.
    shown = full_;
    for (QWidget* around = framed->parentWidget(); around != nullptr && around != &host_; around = around->parentWidget()) {
      shown &= QRect(around->mapTo(&host_, QPoint(0, 0)), around->size());
    }
  }
  if (shown.isEmpty()) {
    if (isVisible()) hide();
    return;
  }
  if (geometry() != shown) {
    setGeometry(shown);
    update();
  }
  if (host_.children().constLast() != this) raise();
  if (!isVisible()) show();
}

void FocusFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF ring = QRectF(full_.translated(-pos())).adjusted(ringWidth / 2, ringWidth / 2, -ringWidth / 2, -ringWidth / 2);
  painter.setPen(QPen(palette().color(QPalette::Highlight), ringWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(ring, ringRadius, ringRadius);
}

}  // namespace pellora::platform
