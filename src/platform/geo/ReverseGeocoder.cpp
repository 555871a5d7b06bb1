#include "platform/geo/ReverseGeocoder.h"

#include <string>
#include <utility>

#include "platform/geo/PlaceSection.h"

namespace pellora::platform {

ReverseGeocoder::ReverseGeocoder(GeolocationDatabase database) : database_(std::move(database)), grid_(database_) {}

std::optional<PlaceGrid::NearbyPlace> ReverseGeocoder::nearestPlace(LocationCoordinate2D coordinate) const {
  return grid_.nearest(coordinate, maximumDistanceKilometres);
}

Placemark ReverseGeocoder::placemark(LocationCoordinate2D coordinate) const {
  const auto nearby = nearestPlace(coordinate);
  if (!nearby) return {};
  const auto place = database_.place(nearby->index);
  Placemark placemark;
  placemark.locality = place.name;
  placemark.subAdministrativeArea = place.subregion;
  placemark.administrativeArea = place.region;
  placemark.country = place.country;
  const std::string_view city = cityNameFromSubregion(place.subregion);
  if (place.featureCode == sectionOfPopulatedPlace && !city.empty()) {
    placemark.subLocality = std::move(placemark.locality);
    placemark.locality = std::string(city);
  }
  return placemark;
}

}  // namespace pellora::platform
