/*
 * Holds the one installed measurer, created on first use as the fixed one, and computes the fixed
 * measurer's metrics and advances from the point size alone.
 */
#include "platform/ui/TextMeasurer.h"

#include "platform/core/UnicodeText.h"

namespace pellora::platform {

namespace {
std::shared_ptr<TextMeasurer>& installed() {
  static std::shared_ptr<TextMeasurer> measurer = std::make_shared<FixedTextMeasurer>();
  return measurer;
}
}  // namespace

TextMeasurer& TextMeasurer::shared() { return *installed(); }

void TextMeasurer::install(std::shared_ptr<TextMeasurer> measurer) {
  installed() = measurer != nullptr ? std::move(measurer) : std::make_shared<FixedTextMeasurer>();
}

FontMetrics FixedTextMeasurer::metrics(const Font& font) {
  const double size = font.pointSize;
  return FontMetrics{0.8 * size, 0.2 * size, 0, 0.7 * size, 0.5 * size, 1.2 * size};
}

double FixedTextMeasurer::advance(std::string_view text, const Font& font) {
  double width = 0;
  // For example, "ab c" at 10 points gives 0.6 + 0.6 + 0.3 + 0.6 = 2.1, times 10 is 21, or 23.1 in
  // bold; a tab counts as a full character.
  for (const auto& cluster : graphemeClusters(text)) width += cluster == " " ? 0.3 : 0.6;
  return width * font.pointSize * (font.bold ? 1.1 : 1.0);
}

}  // namespace pellora::platform
