#pragma once
// A position in decimal degrees, north and east positive.
#include <cmath>

namespace pellora::platform {

struct LocationCoordinate2D {
  double latitude = 0;
  double longitude = 0;

  friend bool operator==(const LocationCoordinate2D&, const LocationCoordinate2D&) = default;
};

// Finite, with |latitude| <= 90 and |longitude| <= 180.
inline bool isValidCoordinate(const LocationCoordinate2D& coordinate) {
  return std::isfinite(coordinate.latitude) && std::isfinite(coordinate.longitude) &&
         std::fabs(coordinate.latitude) <= 90 && std::fabs(coordinate.longitude) <= 180;
}

}  // namespace pellora::platform
