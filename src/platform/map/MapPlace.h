#pragma once
// A place the map marks with a dot and its name for orientation, such as a city of the
// geolocation database. Larger places show first; smaller ones join as the map zooms in.
#include <cstdint>
#include <string>

#include "platform/geo/LocationCoordinate2D.h"

namespace pellora::platform {

struct MapPlace {
  std::string name;
  LocationCoordinate2D coordinate;
  std::int64_t population = 0;
};

}  // namespace pellora::platform
