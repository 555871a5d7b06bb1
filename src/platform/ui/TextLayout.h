#pragma once
// Lays text out in lines with the installed measurer, and draws it: wrapping by words or
// characters, one line per paragraph that is clipped or truncated with "…" at the head, the middle
// or the tail, alignment, and runs of several fonts and colours on one baseline. Measuring and
// drawing share the layout, so text is drawn in the space it was measured for.
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TextMeasurer.h"

namespace pellora::platform {

enum class TextAlignment { natural, left, right, center };
enum class LineBreakMode { byWordWrapping, byCharWrapping, byClipping, byTruncatingHead, byTruncatingTail, byTruncatingMiddle };

struct ParagraphStyle {
  TextAlignment alignment = TextAlignment::natural;
  LineBreakMode lineBreakMode = LineBreakMode::byWordWrapping;
  // 0: as many lines as the text needs; otherwise the last line allowed ends in "…" when text is left.
  int maximumNumberOfLines = 0;
  // Drawing in a rectangle: the last line that fits its height ends in "…" when text is left.
  bool truncatesLastVisibleLine = false;
};

struct TextLine {
  std::vector<TextRun> pieces;  // the line's text in the fonts and colours of its runs
  double width = 0;
  double ascent = 0;
  double descent = 0;
  double leading = 0;
  double height() const { return ascent + descent + leading; }
  std::string string() const;
};

class TextLayout {
 public:
  static constexpr double unlimited = std::numeric_limits<double>::infinity();

  // The lines of the text within `width` (unlimited, or not positive: no wrapping or truncation)
  // and, when the style truncates the last visible line, `height`.
  static std::vector<TextLine> lines(const AttributedString& text, double width, const ParagraphStyle& style,
                                     double height = unlimited);
  // The widest line's width and the lines' total height.
  static Size size(const std::vector<TextLine>& lines);
  // The size the text takes when laid out within `width` (its height for that width).
  static Size boundingSize(const AttributedString& text, double width, const ParagraphStyle& style = {});
  static Size boundingSize(std::string_view text, const Font& font, double width = unlimited);
  // One line of text made to fit `width`: as it is when it fits, else with "…" where the mode says.
  static std::string truncated(std::string_view text, const Font& font, double width, LineBreakMode mode);

  // Draws the text into the current context from the top of the rectangle (its maximum y unless
  // `flipped`), in `color` where a run has none.
  static void draw(const AttributedString& text, const Rect& rect, const ParagraphStyle& style, const Color& color,
                   bool flipped);
  static void drawLines(const std::vector<TextLine>& lines, const Rect& rect, TextAlignment alignment,
                        const Color& color, bool flipped);
};

}  // namespace pellora::platform
