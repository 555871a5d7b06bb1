/*
 * Keeps a label's text, font, colours and paragraph style; setters that change the measured size
 * call textChanged, and the others only redraw. Size and baselines come from TextLayout, and a
 * wrapping label without a preferred width learns its width in layout(), invalidates its intrinsic
 * size, and is then measured again at that width.
 */
#include "platform/ui/TextLabel.h"

#include <cmath>

#include "platform/ui/DrawingContext.h"

namespace pellora::platform {

TextLabel::TextLabel(std::string text, const Rect& frame) : View(frame) { setStringValue(std::move(text)); }

void TextLabel::setStringValue(std::string text) {
  plain_ = true;
  text_ = AttributedString(std::move(text), font_);
  textChanged();
}

void TextLabel::setAttributedStringValue(AttributedString text) {
  plain_ = false;
  text_ = std::move(text);
  textChanged();
}

void TextLabel::setFont(Font font) {
  font_ = std::move(font);
  // Attributed text keeps the fonts of its runs; only plain text is rebuilt in the new font.
  if (plain_) text_ = AttributedString(text_.string(), font_);
  textChanged();
}

void TextLabel::setTextColor(Color color) {
  textColor_ = color;
  setNeedsDisplay(true);
}

void TextLabel::setBackgroundColor(std::optional<Color> color) {
  backgroundColor_ = color;
  setNeedsDisplay(true);
}

void TextLabel::setAlignment(TextAlignment alignment) {
  style_.alignment = alignment;
  setNeedsDisplay(true);
}

void TextLabel::setLineBreakMode(LineBreakMode mode) {
  style_.lineBreakMode = mode;
  textChanged();
}

void TextLabel::setMaximumNumberOfLines(int lines) {
  style_.maximumNumberOfLines = lines;
  textChanged();
}

void TextLabel::setPreferredMaxLayoutWidth(double width) {
  preferredMaxLayoutWidth_ = width;
  textChanged();
}

void TextLabel::textChanged() {
  invalidateIntrinsicContentSize();
  setNeedsDisplay(true);
}

bool TextLabel::wraps() const {
  return style_.lineBreakMode == LineBreakMode::byWordWrapping || style_.lineBreakMode == LineBreakMode::byCharWrapping;
}

double TextLabel::wrapWidth() const {
  if (preferredMaxLayoutWidth_ > 0) return preferredMaxLayoutWidth_;
  // Before any layout has given it a width, a wrapping label is measured unwrapped.
  return layoutWidth_ > 0 ? layoutWidth_ : TextLayout::unlimited;
}

// Whole points, rounded up, so that the measured text always fits.
Size TextLabel::intrinsicContentSize() const {
  const Size full = TextLayout::boundingSize(text_, TextLayout::unlimited, style_);
  Size size = full;
  if (wraps()) {
    size.height = TextLayout::boundingSize(text_, wrapWidth(), style_).height;
    // Only the height follows the wrap width; without a preferred width, the width stays the
    // unwrapped one.
    if (preferredMaxLayoutWidth_ > 0) size.width = std::min(full.width, preferredMaxLayoutWidth_);
  }
  // Empty text lays out as no lines and so has no height; it keeps one line of the font's height
  // instead.
  if (text_.isEmpty()) size.height = TextMeasurer::shared().metrics(font_).lineHeight();
  // The 1e-9 keeps float noise such as 13.0000000001 at 13, while 14.4 becomes 15.
  return Size{std::ceil(size.width - 1e-9), std::ceil(size.height - 1e-9)};
}

std::optional<double> TextLabel::firstBaselineOffsetFromTop() const {
  const auto lines = TextLayout::lines(text_, wrapWidth(), style_);
  return lines.empty() ? TextMeasurer::shared().metrics(font_).ascent : lines.front().ascent;
}

double TextLabel::lastBaselineOffsetFromBottom() const {
  const auto lines = TextLayout::lines(text_, wrapWidth(), style_);
  if (lines.empty()) return TextMeasurer::shared().metrics(font_).descent;
  // From the top, the last baseline is the total height less the last line's height plus its
  // ascent. One 13-point line with the fixed measurer gives 13 − (13 − 13 + 10.4) = 2.6, its
  // descent.
  return intrinsicContentSize().height - (TextLayout::size(lines).height - lines.back().height() + lines.back().ascent);
}

// A wrapping label measures its height again for each new width it is given.
void TextLabel::layout() {
  View::layout();
  if (!wraps() || preferredMaxLayoutWidth_ > 0) return;
  const double width = frame().width();
  // The 0.01 tolerance keeps rounding noise in the frame from invalidating the size on every
  // layout pass.
  if (width > 0 && std::abs(width - layoutWidth_) > 0.01) {
    layoutWidth_ = width;
    invalidateIntrinsicContentSize();
  }
}

void TextLabel::draw(const Rect& dirtyRect) {
  View::draw(dirtyRect);
  DrawingContext* context = DrawingContext::current();
  if (context == nullptr) return;
  if (backgroundColor_) {
    context->setFillColor(*backgroundColor_);
    context->fillRect(bounds(), CompositingOperation::sourceOver);
  }
  TextLayout::draw(text_, bounds(), style_, textColor_, isFlipped());
}

}  // namespace pellora::platform
