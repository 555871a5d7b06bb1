#pragma once
// A place the map marks with a dot and its name for orientation, such as a city of the
// geolocation database. Larger places show first; smaller ones join as the map zooms in.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/geo/LocationCoordinate2D.h"

namespace pellora::platform {

class GeolocationService;

struct MapPlace {
  std::string name;
  LocationCoordinate2D coordinate;
  std::int64_t population = 0;
};

// The towns and cities of the geolocation database with at least `minimumPopulation` people
// (no sections of a city, no abandoned or historical places), answered on the main queue; no
// answer when the database cannot be read. For MapView::setPlaces.
void requestMapPlaces(std::function<void(std::vector<MapPlace>)> completion, std::int64_t minimumPopulation = 15000);
void requestMapPlaces(GeolocationService& service, std::function<void(std::vector<MapPlace>)> completion,
                      std::int64_t minimumPopulation);

}  // namespace pellora::platform
