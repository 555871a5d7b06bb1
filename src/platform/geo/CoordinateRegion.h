#pragma once
// The part of the world a map shows: a centre and the spans of latitude and longitude, in degrees.
#include <cmath>

#include "platform/geo/LocationCoordinate2D.h"

namespace pellora::platform {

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

// Whether the coordinate lies inside the region (edges included); a region may cross the
// antimeridian, and one spanning 360 degrees of longitude holds every longitude.
inline bool regionContains(const CoordinateRegion& region, LocationCoordinate2D coordinate) {
  if (std::fabs(coordinate.latitude - region.center.latitude) > region.span.latitudeDelta / 2) return false;
  double east = coordinate.longitude - region.center.longitude;
  if (std::fabs(east) > 180) east = std::remainder(east, 360.0);
  return std::fabs(east) <= region.span.longitudeDelta / 2;
}

}  // namespace pellora::platform
