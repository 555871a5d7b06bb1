#pragma once
// Measures text for layout and drawing: a font's vertical metrics and the advance of a text.
// The backend installs the real one (the desktop's fonts); until then, and in layout tests, a
// deterministic measurer answers from the font size alone.
#include <memory>
#include <string_view>

#include "platform/ui/Font.h"

namespace pellora::platform {

struct FontMetrics {
  double ascent = 0;   // above the baseline
  double descent = 0;  // below it, positive
  double leading = 0;  // extra space between lines
  double capHeight = 0;
  double xHeight = 0;
  // The height of the union of all the font's glyph boxes (from the font's header).
  double boundingBoxHeight = 0;

  // The distance from one line's baseline to the next.
  double lineHeight() const { return ascent + descent + leading; }
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual FontMetrics metrics(const Font& font) = 0;
  // The width the text takes on one line.
  virtual double advance(std::string_view text, const Font& font) = 0;

  // The installed measurer (main thread).
  static TextMeasurer& shared();
  // Installs a measurer; null goes back to the deterministic one.
  static void install(std::shared_ptr<TextMeasurer> measurer);
};

// Every character (grapheme) is 0.6 of the size wide (a space 0.3); ascent 0.8, descent 0.2,
// no leading; bounding box 1.2 of the size. For tests that check layout arithmetic.
class FixedTextMeasurer : public TextMeasurer {
 public:
  FontMetrics metrics(const Font& font) override;
  double advance(std::string_view text, const Font& font) override;
};

}  // namespace pellora::platform
