/*
 * Serialises all use of the database on one SerialQueue. loaded() and searchIndex() touch
 * attempted_, geocoder_ and searchIndex_ only from work run on that queue, so these members need
 * no lock. The first queued work reads the file, and later work reuses the geocoder, or gets
 * nullptr after a failed read.
 */
#include "platform/geo/GeolocationService.h"

#include <future>
#include <optional>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/geo/GeolocationFile.h"

namespace pellora::platform {

GeolocationService& GeolocationService::shared() {
  // Never destroyed: answers may still be on their way when the process ends.
  static GeolocationService* const service = new GeolocationService(defaultDatabasePath());
  return *service;
}

std::filesystem::path GeolocationService::defaultDatabasePath() {
  return resourcesDirectory() / "exiftool" / "lib" / "Image" / "ExifTool" / "Geolocation.dat";
}

GeolocationService::GeolocationService(std::filesystem::path databasePath) : databasePath_(std::move(databasePath)) {}

void GeolocationService::async(std::function<void(const ReverseGeocoder*)> work) {
  queue_.async([this, work = std::move(work)] { work(loaded()); });
}

void GeolocationService::asyncSearch(std::function<void(const PlaceSearchIndex*)> work) {
  queue_.async([this, work = std::move(work)] { work(searchIndex()); });
}

const ReverseGeocoder* GeolocationService::waitForGeocoder() {
  std::promise<const ReverseGeocoder*> loadedGeocoder;
  auto answer = loadedGeocoder.get_future();
  // Capturing the promise by reference holds only because get() blocks until the queued work sets
  // it. Called on the service's own queue, get() would wait on work queued behind itself.
  async([&loadedGeocoder](const ReverseGeocoder* geocoder) { loadedGeocoder.set_value(geocoder); });
  return answer.get();
}

const PlaceSearchIndex* GeolocationService::searchIndex() {
  if (!searchIndex_ && loaded()) searchIndex_ = std::make_unique<PlaceSearchIndex>(geocoder_->database());
  return searchIndex_.get();
}

const ReverseGeocoder* GeolocationService::loaded() {
  // The flag is set before reading, so a failed read is neither retried nor logged twice.
  if (!attempted_) {
    attempted_ = true;
    std::string error;
    if (auto database = GeolocationFile::read(databasePath_, &error)) {
      geocoder_ = std::make_unique<ReverseGeocoder>(std::move(*database));
    } else {
      platformLog("GeolocationService: no reverse geocoding: " + error);
    }
  }
  return geocoder_.get();
}

}  // namespace pellora::platform
