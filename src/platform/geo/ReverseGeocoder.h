#pragma once
// Reverse geocoding over the loaded geolocation database: the placemark of a position comes from
// the nearest place within 50 km; beyond that (at sea, in a desert) the placemark is empty.
#include <optional>

#include "platform/geo/GeolocationDatabase.h"
#include "platform/geo/LocationCoordinate2D.h"
#include "platform/geo/PlaceGrid.h"
#include "platform/geo/Placemark.h"

namespace pellora::platform {

class ReverseGeocoder {
 public:
  static constexpr double maximumDistanceKilometres = 50;

  explicit ReverseGeocoder(GeolocationDatabase database);
  ReverseGeocoder(const ReverseGeocoder&) = delete;
  ReverseGeocoder& operator=(const ReverseGeocoder&) = delete;

  const GeolocationDatabase& database() const { return database_; }

  // The nearest place within the limit, for a valid coordinate.
  std::optional<PlaceGrid::NearbyPlace> nearestPlace(LocationCoordinate2D coordinate) const;
  // The locality, its region, subregion and country; a section of a city (such as a borough) is
  // the sub-locality of the city it belongs to. Empty fields beyond the limit or for an invalid coordinate.
  Placemark placemark(LocationCoordinate2D coordinate) const;

 private:
  const GeolocationDatabase database_;
  const PlaceGrid grid_;
};

}  // namespace pellora::platform
