#pragma once
// Web Mercator in world units: x from 0 (180 W) to 1 (180 E), y from 0 (85.05 N) to 1 (85.05 S).
#include "platform/geo/LocationCoordinate2D.h"

namespace pellora::platform::mercator {

// The latitude where the square world ends.
inline constexpr double maximumLatitude = 85.05112877980659;

struct WorldPoint {
  double x = 0;
  double y = 0;
};

// Latitudes beyond the square world are clamped to its edge.
double xForLongitude(double longitude);
double yForLatitude(double latitude);
double longitudeForX(double x);
// Any y, also outside the square world (a latitude nearer the pole).
double latitudeForY(double y);

WorldPoint project(const LocationCoordinate2D& coordinate);
LocationCoordinate2D unproject(WorldPoint point);

// Degrees wrapped into [-180, 180).
double wrapLongitude(double longitude);

}  // namespace pellora::platform::mercator
