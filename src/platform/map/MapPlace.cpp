/*
 * Collects the towns and cities of the geolocation database through the service's async call,
 * keeping those at or above a population threshold. It then hands the list to the completion on
 * the main queue. The short overload uses the shared service.
 */
#include "platform/map/MapPlace.h"

#include <memory>
#include <string_view>

#include "platform/core/MainQueue.h"
#include "platform/geo/GeolocationService.h"

namespace pellora::platform {

namespace {
// Populated places, less sections of a city and places that are gone or only historical.
bool isTownOrCity(std::string_view featureCode) {
  return featureCode.starts_with("PPL") && featureCode != "PPLX" && featureCode != "PPLCH" &&
         featureCode != "PPLH" && featureCode != "PPLQ" && featureCode != "PPLW";
}
}  // namespace

void requestMapPlaces(std::function<void(std::vector<MapPlace>)> completion, std::int64_t minimumPopulation) {
  requestMapPlaces(GeolocationService::shared(), std::move(completion), minimumPopulation);
}

void requestMapPlaces(GeolocationService& service, std::function<void(std::vector<MapPlace>)> completion,
                      std::int64_t minimumPopulation) {
  service.async([completion = std::move(completion), minimumPopulation](const ReverseGeocoder* geocoder) {
    // Without a geocoder the completion is never called.
    if (geocoder == nullptr) return;
    const GeolocationDatabase& database = geocoder->database();
    auto places = std::make_shared<std::vector<MapPlace>>();
    for (std::size_t index = 0; index < database.placeCount(); ++index) {
      // The population is checked on the raw entry first, so the fuller place record is built only
      // for places that pass.
      if (database.entries()[index].population < static_cast<double>(minimumPopulation)) continue;
      const GeolocationDatabase::Place place = database.place(index);
      if (!isTownOrCity(place.featureCode)) continue;
      places->push_back(MapPlace{std::string(place.name), place.coordinate, static_cast<std::int64_t>(place.population)});
    }
    // The list sits behind a shared_ptr so the copyable main-queue closure can carry it and move
    // it out into the completion.
    MainQueue::async([completion, places] { completion(std::move(*places)); });
  });
}

}  // namespace pellora::platform
