/*
 * Reverse geocodes through a GeolocationService. The asynchronous lookup runs on the service's
 * queue and hands its result to the main queue, while placemarkWaiting returns the placemark
 * directly to a caller that blocks until the database is loaded.
 */
#include "platform/geo/Geocoder.h"

#include <utility>

#include "platform/core/MainQueue.h"

namespace pellora::platform {

void Geocoder::reverseGeocodeLocation(LocationCoordinate2D coordinate, CompletionHandler completionHandler) {
  // An invalid coordinate or an empty handler is dropped silently, and no handler is ever called
  // for it.
  if (!isValidCoordinate(coordinate) || !completionHandler) return;
  service_.async([coordinate, completionHandler = std::move(completionHandler)](const ReverseGeocoder* geocoder) {
    if (!geocoder) return;
    std::vector<Placemark> placemarks{geocoder->placemark(coordinate)};
    MainQueue::async([completionHandler, placemarks = std::move(placemarks)] { completionHandler(placemarks); });
  });
}

std::optional<Placemark> Geocoder::placemarkWaiting(LocationCoordinate2D coordinate) const {
  if (!isValidCoordinate(coordinate)) return std::nullopt;
  const ReverseGeocoder* geocoder = service_.waitForGeocoder();
  if (!geocoder) return std::nullopt;
  return geocoder->placemark(coordinate);
}

}  // namespace pellora::platform
