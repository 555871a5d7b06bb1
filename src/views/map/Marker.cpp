/*
 * Turns the GPS values kept in the metadata store into map coordinates for a batch of files, and
 * gives each file an annotation only when a coordinate results. storedCoordinates asks the store
 * for four keys per path in a single visit, and coordinateFrom turns each file's values into a
 * coordinate. It parses signed decimal degrees for the QuickTime family and values with hemisphere
 * references for every other file, and drops any value that is missing or lies off the globe.
 */
#include "views/map/Marker.h"

#include <array>
#include <utility>

#include "catalogue/MetadataStorage.h"
#include "catalogue/StoredKey.h"
#include "location/LocationHelper.h"
#include "readers/QuickTimeFamily.h"

namespace pellora {
namespace {
using platform::LocationCoordinate2D;

// Positions within gpsKeys, and so within the values handed back for each file; the two must keep
// the same order.
constexpr std::size_t longitudeAt = 0, latitudeAt = 1, longitudeRefAt = 2, latitudeRefAt = 3;
const std::array<StoredKey, 4> gpsKeys{StoredKey{HashedText("GPSLongitude#"), MetadataSource::exifTool},
                                       StoredKey{HashedText("GPSLatitude#"), MetadataSource::exifTool},
                                       StoredKey{HashedText("GPSLongitudeRef"), MetadataSource::exifTool},
                                       StoredKey{HashedText("GPSLatitudeRef"), MetadataSource::exifTool}};

std::optional<LocationCoordinate2D> coordinateFrom(std::string_view path,
                                                   std::span<const std::optional<std::string_view>> strings) {
  const auto& longitude = strings[longitudeAt];
  const auto& latitude = strings[latitudeAt];
  // Values cleared since the reader saw them: tracked, not shown.
  if (!longitude || !latitude) return std::nullopt;
  const auto& helper = LocationHelper::shared();
  // Only the non-QuickTime branch uses the references, and a missing one counts as north or east,
  // so a latitude of "12.5" with no reference is placed at 12.5 N.
  const auto coordinate = isQuickTimeFamily(path) ? helper.coordinateFromDD(*latitude, *longitude)
                                                  : helper.createCLLocationCoordinate2DFrom(
                                                        *latitude, *longitude, strings[latitudeRefAt].value_or("N"),
                                                        strings[longitudeRefAt].value_or("E"));
  // A corrupt value (a latitude of 95) would put a marker nowhere on the map.
  if (!coordinate || !platform::isValidCoordinate(*coordinate)) return std::nullopt;
  return coordinate;
}
}  // namespace

// The annotation is built from this->node because the parameter has already been moved into the
// member, which is declared first.
Marker::Marker(std::shared_ptr<Node> node, std::optional<LocationCoordinate2D> coordinate)
    : node(std::move(node)),
      pointAnnotation(coordinate ? std::make_shared<MediaFileMapAnnotation>(this->node, *coordinate) : nullptr) {}

std::vector<std::optional<LocationCoordinate2D>> Marker::storedCoordinates(std::span<const std::string_view> paths) {
  // One slot per path, left empty unless the visitor fills it.
  std::vector<std::optional<LocationCoordinate2D>> coordinates(paths.size());
  MetadataStorage::shared().visitStrings(paths, gpsKeys, [&](std::size_t i, auto strings) {
    coordinates[i] = coordinateFrom(paths[i], strings);
  });
  return coordinates;
}

}  // namespace pellora
