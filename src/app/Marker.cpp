/*
 * Reads a file's stored GPS position from the metadata store and makes a map annotation from it
 * when the position is present and valid.
 */
#include "app/Marker.h"

#include <optional>
#include <string>

#include "catalogue/MetadataStorage.h"
#include "location/LocationHelper.h"
#include "location/QuickTimeFamily.h"

namespace pellora {
std::optional<platform::LocationCoordinate2D> Marker::storedCoordinate(const std::string& path) {
  const auto& storage = MetadataStorage::shared();
  // Every value is read from the exifTool source of the shared metadata store.
  const auto value = [&](const char* key) { return storage.getStringValue(path, key, MetadataSource::exifTool); };
  const auto longitude = value("GPSLongitude#");
  const auto latitude = value("GPSLatitude#");
  // Values cleared since the reader saw them: tracked, not shown.
  if (!longitude || !latitude) return std::nullopt;
  const auto& helper = LocationHelper::shared();
  // QuickTime-family files hold decimal degrees; other files combine each value with its
  // reference, taking N and E when a reference is missing.
  const auto coordinate =
      isQuickTimeFamily(path)
          ? helper.coordinateFromDD(*latitude, *longitude)
          : helper.createCLLocationCoordinate2DFrom(*latitude, *longitude, value("GPSLatitudeRef").value_or("N"),
                                                    value("GPSLongitudeRef").value_or("E"));
  // A corrupt value (a latitude of 95) would put a marker nowhere on the map.
  if (!coordinate || !platform::isValidCoordinate(*coordinate)) return std::nullopt;
  return coordinate;
}

namespace {
std::shared_ptr<MediaFileMapAnnotation> annotationFor(const std::shared_ptr<Node>& node) {
  const auto coordinate = Marker::storedCoordinate(node->absolutePath);
  if (!coordinate) return nullptr;
  return std::make_shared<MediaFileMapAnnotation>(node, *coordinate);
}
}  // namespace

// pointAnnotation is null when the file has no usable coordinate.
Marker::Marker(std::shared_ptr<Node> node) : node(node), pointAnnotation(annotationFor(node)) {}

}  // namespace pellora
