#pragma once
// The towns and cities the map names for orientation, from the geolocation database that also
// answers the place search and the reverse geocoding. Read off the main thread; the map gets them
// once they are read, if it is still there.
#include <memory>

namespace pellora {
namespace platform {
class MapView;
class GeolocationService;
}  // namespace platform

void loadMapPlaceLabels(const std::shared_ptr<platform::MapView>& mapView);
void loadMapPlaceLabels(const std::shared_ptr<platform::MapView>& mapView, platform::GeolocationService& service);

}  // namespace pellora
