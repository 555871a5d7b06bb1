#include "views/map/MapPlaceLabels.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/geo/GeolocationService.h"
#include "platform/map/MapPlace.h"
#include "platform/map/MapView.h"

namespace pellora {

namespace {
// The database's towns of this size and more; the map shows the larger ones first and adds
// smaller ones as it zooms in.
constexpr std::int64_t minimumPopulation = 15000;
}  // namespace

void loadMapPlaceLabels(const std::shared_ptr<platform::MapView>& mapView) {
  loadMapPlaceLabels(mapView, platform::GeolocationService::shared());
}

void loadMapPlaceLabels(const std::shared_ptr<platform::MapView>& mapView, platform::GeolocationService& service) {
  platform::requestMapPlaces(
      service,
      [map = std::weak_ptr<platform::MapView>(mapView)](std::vector<platform::MapPlace> places) {
        if (const auto shown = map.lock()) shown->setPlaces(std::move(places));
      },
      minimumPopulation);
}

}  // namespace pellora
