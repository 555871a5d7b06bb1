/*
 * Draws a label's text itself: the text is inset within the bounds, laid out with the label's
 * alignment and truncation, and drawn in the size's label font and colour. Setting the text
 * updates the accessibility label at once and asks for display on a later main-queue turn. The
 * intrinsic height is the font's bounding box plus the vertical insets.
 */
#include "toolkit/bricks/SingleLineLabel.h"

#include "platform/core/MainQueue.h"
#include "platform/ui/LayoutTypes.h"
#include "platform/ui/TextMeasurer.h"

namespace pellora {

using platform::ControlSize;
using platform::Font;

// The text it draws is also what assistive tools read of it.
SingleLineLabel::SingleLineLabel(std::string title) : Wall(platform::Rect()), stringValue_(std::move(title)) {
  setAccessibilityLabel(stringValue_);
}

void SingleLineLabel::setStringValue(std::string value) {
  stringValue_ = std::move(value);
  setAccessibilityLabel(stringValue_);
  // The block keeps the label until it has run; several of them end in one redraw of the latest text.
  auto self = std::static_pointer_cast<SingleLineLabel>(shared_from_this());
  platform::MainQueue::async([self] { self->setNeedsDisplay(true); });
}

Font SingleLineLabel::font() const {
  const ControlSize chosen = size == ControlSize::small || size == ControlSize::mini ? size : ControlSize::regular;
  return Font::labelFont(Font::systemFontSize(chosen));
}

void SingleLineLabel::draw(const platform::Rect& dirtyRect) {
  Wall::draw(dirtyRect);
  const platform::Rect b = bounds();
  const platform::Rect textRect(b.origin.x + textInsets.left, b.origin.y + textInsets.bottom,
                                b.size.width - textInsets.left - textInsets.right,
                                b.size.height - textInsets.top - textInsets.bottom);
  platform::ParagraphStyle style{textAlignment, lineBreakMode, 0, true};
  platform::TextLayout::draw(platform::AttributedString(stringValue_, font(), textColor), textRect, style, textColor,
                             isFlipped());
}

platform::Size SingleLineLabel::intrinsicContentSize() const {
  const double fontHeight = platform::TextMeasurer::shared().metrics(font()).boundingBoxHeight;
  // With the default insets of 2 top and 2 bottom, a font whose bounding box is 13 high gives 17.
  // No width is reported.
  return platform::Size{platform::noIntrinsicMetric, fontHeight + textInsets.top + textInsets.bottom};
}

}  // namespace pellora
