#pragma once
// Geographic coordinates in degrees (WGS 84) and the regions a map shows.
#include <cmath>

namespace pellora::platform {

struct LocationCoordinate2D {
  double latitude = 0;
  double longitude = 0;

  // Finite, latitude within +-90 and longitude within +-180.
  bool isValid() const {
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90 &&
           std::abs(longitude) <= 180;
  }
  friend bool operator==(const LocationCoordinate2D&, const LocationCoordinate2D&) = default;
};

struct CoordinateSpan {
  double latitudeDelta = 0;
  double longitudeDelta = 0;
  friend bool operator==(const CoordinateSpan&, const CoordinateSpan&) = default;
};

struct CoordinateRegion {
  LocationCoordinate2D center;
  CoordinateSpan span;
  friend bool operator==(const CoordinateRegion&, const CoordinateRegion&) = default;
};

}  // namespace pellora::platform
