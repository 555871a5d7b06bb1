/*
 * A push button drawn after a Button's bezel style, control size and border. showLook copies these
 * and re-lays out and repaints only on change. sizeHint adds per-style padding to the
 * icon-and-title size. paintEvent draws the circular bezel itself and adds a disclosure arrow over
 * Qt's own push-button painting.
 */
#include "platform/qt/BezelButton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace pellora::platform {

namespace {
// Between an image and the title beside it.
constexpr int imageTitleGap = 4;

// Padding by the control size: regular (and large), small, mini.
int bySize(ControlSize size, int regular, int small, int mini) {
  switch (size) {
    case ControlSize::small: return small;
    case ControlSize::mini: return mini;
    default: return regular;
  }
}
}  // namespace

// Turning auto-default off stops the button from becoming a dialog's default when it takes focus.
BezelButton::BezelButton() { setAutoDefault(false); }

void BezelButton::showLook(const Button& button) {
  // Compared before the fields are overwritten, so geometry is recomputed only when the look
  // really changes.
  const bool changed = bezel_ != button.bezelStyle() || size_ != button.controlSize() || bordered_ != button.isBordered();
  bezel_ = button.bezelStyle();
  size_ = button.controlSize();
  bordered_ = button.isBordered();
  setFlat(!bordered_);
  if (changed) {
    updateGeometry();
    update();
  }
}

// Half the font height plus one, never under 7: a 16 px font gives 9.
int BezelButton::arrowSize() const { return std::max(7, fontMetrics().height() / 2 + 1); }

int BezelButton::padding() const {
  if (!bordered_) return 3;
  switch (bezel_) {
    case BezelStyle::circular: return bySize(size_, 6, 5, 4);
    case BezelStyle::texturedRounded: return bySize(size_, 9, 7, 6);
    default: return bySize(size_, 12, 10, 8);
  }
}

QSize BezelButton::contentSize() const {
  const int textWidth = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text());
  const QSize image = icon().isNull() ? QSize(0, 0) : iconSize();
  const int gap = textWidth > 0 && image.width() > 0 ? imageTitleGap : 0;
  // A 16×16 icon beside a 40 px wide, 14 px tall title gives 16 + 4 + 40 = 60 by 16.
  return QSize(image.width() + gap + textWidth, std::max(image.height(), text().isEmpty() ? 0 : fontMetrics().height()));
}

QSize BezelButton::sizeHint() const {
  const QSize content = contentSize();
  const int pad = padding();
  if (bordered_ && bezel_ == BezelStyle::circular) {
    // Circular bezels are square: 60×16 content at regular size (padding 6) gives 72×72.
    const int side = std::max(content.width(), content.height()) + 2 * pad;
    return QSize(side, side);
  }
  // The bezel's height is Qt's push button's for the font; a borderless button hugs its content.
  const int height = bordered_ ? QPushButton::sizeHint().height() : content.height() + 2 * 2;
  if (bezel_ == BezelStyle::helpButton) return QSize(height, height);
  if (bezel_ == BezelStyle::pushDisclosure && alone()) return QSize(height, height);
  int width = content.width() + 2 * pad;
  // Room for the arrow and half an arrow of margin: a 9 px arrow adds 13.
  if (bezel_ == BezelStyle::pushDisclosure) width += arrowSize() + arrowSize() / 2;
  // Never narrower than tall.
  return QSize(std::max(width, height), height);
}

void BezelButton::paintEvent(QPaintEvent* event) {
  if (bordered_ && bezel_ == BezelStyle::circular) {
    paintCircle();
    paintContent();
    return;
  }
  QPushButton::paintEvent(event);
  if (bezel_ != BezelStyle::pushDisclosure) return;
  // A disclosure arrow: alone in the middle without a title, else at the right after the title.
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const int side = arrowSize();
  // Beside a title, the arrow ends half an arrow's width before the right edge.
  const int x = alone() ? (width() - side) / 2 : width() - side - side / 2;
  option.rect = QRect(x, (height() - side) / 2, side, side);
  painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, option);
}

// A round bezel in the button colour, darker while pressed or on, with the separator's outline.
void BezelButton::paintCircle() {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // One pixel less, with the ellipse inset by half a pixel, keeps the 1 px outline inside the
  // widget.
  const int side = std::min(width(), height()) - 1;
  const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
  QColor fill = palette().color(QPalette::Button);
  // darker(125) divides the colour's brightness by 1.25.
  if (isDown() || isChecked()) fill = fill.darker(125);
  if (!isEnabled()) fill.setAlphaF(fill.alphaF() * 0.6);
  painter.setBrush(fill);
  painter.setPen(QPen(palette().color(QPalette::Mid), 1));
  painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
}

void BezelButton::paintContent() {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.rect = rect();
  // Only the label is drawn here, over the circle, so Qt's push-button frame does not cover it.
  painter.drawControl(QStyle::CE_PushButtonLabel, option);
}

}  // namespace pellora::platform
