/*
 * Converts between degrees and Web Mercator world units. x is linear in longitude; y uses the
 * Mercator log-tangent formula; unproject applies both inverses.
 */
#include "platform/map/Mercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pellora::platform::mercator {

namespace {
constexpr double pi = std::numbers::pi;
constexpr double radians = pi / 180;
}  // namespace

// Not wrapped: a longitude of 190 gives about 1.0278, past the square's edge.
double xForLongitude(double longitude) { return (longitude + 180) / 360; }

double yForLatitude(double latitude) {
  // Clamping keeps the tangent finite near the poles; at the maximum latitude y comes out at 0.
  const double phi = std::clamp(latitude, -maximumLatitude, maximumLatitude) * radians;
  return 0.5 - std::log(std::tan(pi / 4 + phi / 2)) / (2 * pi);
}

double longitudeForX(double x) { return x * 360 - 180; }

// The exact inverse of yForLatitude: a y of 0.5 gives the equator.
double latitudeForY(double y) { return std::atan(std::sinh(pi * (1 - 2 * y))) / radians; }

WorldPoint project(const LocationCoordinate2D& coordinate) {
  return {xForLongitude(coordinate.longitude), yForLatitude(coordinate.latitude)};
}

LocationCoordinate2D unproject(WorldPoint point) { return {latitudeForY(point.y), longitudeForX(point.x)}; }

double wrapLongitude(double longitude) {
  if (longitude >= -180 && longitude < 180) return longitude;
  // 190 gives fmod(370, 360) = 10, which becomes -170; -190 gives -10, raised to 350, which
  // becomes 170.
  const double wrapped = std::fmod(longitude + 180, 360);
  return (wrapped < 0 ? wrapped + 360 : wrapped) - 180;
}

}  // namespace pellora::platform::mercator
