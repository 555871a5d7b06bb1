/*
 * Answers reverse geocoding by finding the nearest database place through the grid and filling a
 * placemark with its names.
 */
#include "platform/geo/ReverseGeocoder.h"

#include <utility>

#include "platform/geo/PlaceSection.h"

namespace pellora::platform {

// database_ is declared before grid_, so grid_ is built from the member after the move, not from
// the moved-from parameter.
ReverseGeocoder::ReverseGeocoder(GeolocationDatabase database) : database_(std::move(database)), grid_(database_) {}

std::optional<PlaceGrid::NearbyPlace> ReverseGeocoder::nearestPlace(LocationCoordinate2D coordinate) const {
  return grid_.nearest(coordinate, maximumDistanceKilometres);
}

Placemark ReverseGeocoder::placemark(LocationCoordinate2D coordinate) const {
  const auto nearby = nearestPlace(coordinate);
  // Beyond the limit every field stays empty; name is never filled.
  if (!nearby) return {};
  const auto place = database_.place(nearby->index);
  const PlaceLocality locality = localityOfPlace(place.name, place.subregion, place.featureCode);
  Placemark placemark;
  placemark.subLocality = locality.subLocality;
  placemark.locality = locality.locality;
  placemark.subAdministrativeArea = place.subregion;
  placemark.administrativeArea = place.region;
  placemark.country = place.country;
  return placemark;
}

}  // namespace pellora::platform
