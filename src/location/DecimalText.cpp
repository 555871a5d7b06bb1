#include "location/DecimalText.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "catalogue/CoordinateText.h"
#include "catalogue/TagManager.h"
#include "platform/core/NumberText.h"

namespace pellora {

namespace {
// Beyond 2^54 not every integer is a double any more; such magnitudes read better as exponents.
constexpr double largestFixedMagnitude = 18014398509481984.0;

// Shortest in the given notation; a fixed text gets ".0" when it has no fraction.
std::string shortestText(double value, std::chars_format format) {
  char buffer[400];  // the widest fixed double has 309 integer digits
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
  std::string text(buffer, result.ptr);
  if (format == std::chars_format::fixed && text.find('.') == std::string::npos) text += ".0";
  return text;
}
}  // namespace

std::string shortestDecimalText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const double magnitude = std::fabs(value);
  const bool exponentForm = (magnitude != 0 && magnitude < 1e-4) || magnitude > largestFixedMagnitude;
  return shortestText(value, exponentForm ? std::chars_format::scientific : std::chars_format::fixed);
}

std::string shortestPlainDecimalText(double value) {
  if (!std::isfinite(value)) return shortestDecimalText(value);
  return shortestText(value, std::chars_format::fixed);
}

std::string plainDecimalText(std::string_view text) {
  if (text.find_first_of("eE") == std::string_view::npos) return std::string(text);
  const auto value = platform::doubleFromText(text);
  // Huge magnitudes keep their exponent: hundreds of digits would say no more.
  if (!value || !std::isfinite(*value) || std::fabs(*value) > largestFixedMagnitude) return std::string(text);
  std::string plain = shortestPlainDecimalText(*value);
  if (plain.ends_with(".0")) plain.resize(plain.size() - 2);  // "1e2" is "100", as ExifTool would write it
  return plain;
}

std::string shownMetadataText(std::string_view key, std::string_view text) {
  if (TagManager::shared().tagSpace(key) != DescriptiveTagSpace::GPS) return std::string(text);
  // A latitude or longitude as the editors show it, not with the digits ExifTool reads back from
  // EXIF's rationals (2.29448100008889 for 2.294481).
  if (isCoordinateKey(key)) {
    if (const auto value = platform::doubleFromText(text)) {
      if (std::string shown = normalizedCoordinateText(*value); !shown.empty()) return shown;
    }
  }
  return plainDecimalText(text);
}

}  // namespace pellora

namespace pellora {

std::string signedSixDecimals(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, 6);
  return (value >= 0 ? "+" : "-") + std::string(buffer, result.ptr);
}

}  // namespace pellora
