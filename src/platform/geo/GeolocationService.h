#pragma once
// The process's geolocation data: read from the database file once, on first use, on the
// service's own queue (never on the main thread), and then kept for the life of the process. The
// place search index over it is built there too, on the first search.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/SerialQueue.h"
#include "platform/geo/PlaceSearchIndex.h"
#include "platform/geo/ReverseGeocoder.h"

namespace pellora::platform {

class GeolocationService {
 public:
  // The service over the database that ships with ExifTool among the program's resources.
  static GeolocationService& shared();
  static std::filesystem::path defaultDatabasePath();

  explicit GeolocationService(std::filesystem::path databasePath);
  GeolocationService(const GeolocationService&) = delete;
  GeolocationService& operator=(const GeolocationService&) = delete;

  // Runs `work` on the service's queue, after the data is loaded; it gets nullptr when the
  // database could not be read (logged once).
  void async(std::function<void(const ReverseGeocoder*)> work);
  // The geocoder once the data is loaded, waiting for the load on the calling thread (never the
  // main thread nor the service's queue); nullptr without a database. It lives as long as the
  // service and answers on any thread.
  const ReverseGeocoder* waitForGeocoder();
  // The same for searching by name: `work` gets the search index, or nullptr without a database.
  void asyncSearch(std::function<void(const PlaceSearchIndex*)> work);

 private:
  const ReverseGeocoder* loaded();  // on the queue
  const PlaceSearchIndex* searchIndex();

  const std::filesystem::path databasePath_;
  bool attempted_ = false;
  std::unique_ptr<ReverseGeocoder> geocoder_;
  std::unique_ptr<PlaceSearchIndex> searchIndex_;
  SerialQueue queue_{"GeolocationService"};  // last: it runs what is queued before the rest goes
};

}  // namespace pellora::platform
