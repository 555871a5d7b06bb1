#pragma once
// A view that shows text: one line per paragraph (clipped or truncated) or wrapped to its width.
// Its intrinsic size is the measured text; a wrapping label's height follows the width layout
// gives it (or its preferred maximum width), so it is never cut short.
#include <optional>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/View.h"

namespace pellora::platform {

class TextLabel : public View {
 public:
  explicit TextLabel(std::string text = {}, const Rect& frame = Rect());
  std::string_view className() const override { return "TextLabel"; }

  std::string stringValue() const { return text_.string(); }
  // Plain text in the label's font.
  void setStringValue(std::string text);
  const AttributedString& attributedStringValue() const { return text_; }
  void setAttributedStringValue(AttributedString text);
  const Font& font() const { return font_; }
  // Also the font of the plain text shown.
  void setFont(Font font);
  const Color& textColor() const { return textColor_; }
  void setTextColor(Color color);
  const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<Color> color);
  TextAlignment alignment() const { return style_.alignment; }
  void setAlignment(TextAlignment alignment);
  LineBreakMode lineBreakMode() const { return style_.lineBreakMode; }
  void setLineBreakMode(LineBreakMode mode);
  int maximumNumberOfLines() const { return style_.maximumNumberOfLines; }
  void setMaximumNumberOfLines(int lines);
  // The width a wrapping label wraps at; 0: the width layout gives it.
  double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
  void setPreferredMaxLayoutWidth(double width);

  bool wraps() const;
  Size intrinsicContentSize() const override;
  std::optional<double> firstBaselineOffsetFromTop() const override;
  double lastBaselineOffsetFromBottom() const override;
  void layout() override;
  void draw(const Rect& dirtyRect) override;

 private:
  void textChanged();
  double wrapWidth() const;

  AttributedString text_;
  bool plain_ = true;
  Font font_ = Font::labelFont(Font::systemFontSize());
  Color textColor_ = Color::labelColor();
  std::optional<Color> backgroundColor_;
  ParagraphStyle style_{TextAlignment::natural, LineBreakMode::byTruncatingTail, 0, false};
  double preferredMaxLayoutWidth_ = 0;
  double layoutWidth_ = 0;  // the width the last layout gave it
};

}  // namespace pellora::platform
