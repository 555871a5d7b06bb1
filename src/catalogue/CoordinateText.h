#pragma once
// Coordinates as the program shows them, and the rule by which two stored coordinates are one
// value: the same when shown. ExifTool reads a position back from EXIF's rationals with digits the
// writer never gave (2.294481 as 2.29448100008889), so stored texts are compared as shown.
#include <string>
#include <string_view>

namespace pellora {

// A sign and six decimals ("+48.858370", "-2.294481"); zero (also -0.0) is "+0.000000", and a
// value too small for six decimals keeps its digits and hemisphere ("-0.0000001"). Empty for a
// value that is not finite.
std::string normalizedCoordinateText(double coordinate);

// The stored keys that hold a latitude or longitude as a number ("GPSLatitude#", "XMPGPSLongitude#").
bool isCoordinateKey(std::string_view key);

// Two stored texts of a coordinate key that show as one coordinate; texts that are not numbers
// only when they are equal.
bool sameShownCoordinate(std::string_view a, std::string_view b);

}  // namespace pellora
