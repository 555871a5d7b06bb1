#pragma once
// Reverse geocoding of a coordinate into placemarks, answered later on the main queue. Every valid
// coordinate gets exactly one placemark (with empty fields far from any place); an invalid
// coordinate, or a database that cannot be read, gets no answer at all.
#include <functional>
#include <optional>
#include <vector>

#include "platform/geo/GeolocationService.h"
#include "platform/geo/LocationCoordinate2D.h"
#include "platform/geo/Placemark.h"

namespace pellora::platform {

class Geocoder {
 public:
  using CompletionHandler = std::function<void(const std::vector<Placemark>& placemarks)>;

  explicit Geocoder(GeolocationService& service = GeolocationService::shared()) : service_(service) {}

  void reverseGeocodeLocation(LocationCoordinate2D coordinate, CompletionHandler completionHandler);

  // The same placemark at once, on the calling thread, which waits for the database to be loaded
  // (never the main thread): none for an invalid coordinate or without a database. The readers
  // propose the places of a file's position with it, by the rule of the pinned location's places.
  std::optional<Placemark> placemarkWaiting(LocationCoordinate2D coordinate) const;

 private:
  GeolocationService& service_;
};

}  // namespace pellora::platform
