#pragma once
// The part of the world a map shows: a centre and the spans of latitude and longitude, in degrees.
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

}  // namespace pellora::platform
