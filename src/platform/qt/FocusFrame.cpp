#include "platform/qt/FocusFrame.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/qt/PeerWidget.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace pellora::platform {

namespace {
constexpr double ringWidth = 2;
constexpr double ringRadius = 4;
constexpr double innerLineWidth = 1;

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
  painter.setBrush(Qt::NoBrush);
  const QRectF edge(full_.translated(-pos()));
  const auto stroke = [&](QPalette::ColorRole role, double inset, double width) {
    const double middle = inset + width / 2;
    painter.setPen(QPen(palette().color(role), width));
    const double radius = ringRadius - inset;
    painter.drawRoundedRect(edge.adjusted(middle, middle, -middle, -middle), radius, radius);
  };
  // The highlight's blue, and inside it a line of the highlighted text's colour: whatever the
  // ring lies on, dark or light, one of the two reads there.
  stroke(QPalette::Highlight, 0, ringWidth);
  stroke(QPalette::HighlightedText, ringWidth, innerLineWidth);
}

}  // namespace pellora::platform
