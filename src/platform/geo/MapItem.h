#pragma once
// A place found by a local search: its name, its position and what is known of it.
#include <string>

#include "platform/geo/LocationCoordinate2D.h"
#include "platform/geo/Placemark.h"

namespace pellora::platform {

struct MapItem {
  std::string name;
  LocationCoordinate2D coordinate;
  Placemark placemark;

  friend bool operator==(const MapItem&, const MapItem&) = default;
};

}  // namespace pellora::platform
