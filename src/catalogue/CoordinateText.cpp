#include "catalogue/CoordinateText.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/core/NumberText.h"

namespace pellora {

namespace {
// The fixed text of the value with `precision` decimals, or its shortest fixed text without one.
std::string fixedText(double value, std::optional<int> precision) {
  char buffer[400];  // the widest fixed double has 309 integer digits
  const auto result = precision ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, *precision)
                                : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}
}  // namespace

std::string normalizedCoordinateText(double coordinate) {
  if (!std::isfinite(coordinate)) return "";
  if (coordinate == 0) return "+0.000000";  // zero (-0.0 too) has no hemisphere
  std::string text = fixedText(coordinate, 6);
  // A value too small for six decimals keeps its hemisphere and reads back the same:
  // -0.0000001, never -0.000000 (which reads as 0) or -1e-07.
  if (text == "0.000000" || text == "-0.000000") text = fixedText(coordinate, std::nullopt);
  return text.front() == '-' ? text : "+" + text;
}

bool isCoordinateKey(std::string_view key) {
  return key == "GPSLatitude#" || key == "GPSLongitude#" || key == "XMPGPSLatitude#" || key == "XMPGPSLongitude#";
}

bool sameShownCoordinate(std::string_view a, std::string_view b) {
  if (a == b) return true;
  const auto first = platform::doubleFromText(a);
  const auto second = platform::doubleFromText(b);
  if (!first || !second) return false;
  const std::string shown = normalizedCoordinateText(*first);
  return !shown.empty() && shown == normalizedCoordinateText(*second);
}

}  // namespace pellora
