#include "views/map/Marker.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "catalogue/MetadataStorage.h"
#include "catalogue/StoredKey.h"
#include "catalogue/WrappedMetaDataValue.h"
#include "location/LocationHelper.h"
#include "readers/QuickTimeFamily.h"

namespace pellora {
namespace {
// The four GPS values in one look-up of the store: a reader adds markers in bursts.
constexpr std::size_t longitudeAt = 0, latitudeAt = 1, longitudeRefAt = 2, latitudeRefAt = 3;
const std::array<std::optional<StoredKey>, 4> gpsKeys{
    StoredKey{HashedText("GPSLongitude#"), MetadataSource::exifTool},
    StoredKey{HashedText("GPSLatitude#"), MetadataSource::exifTool},
    StoredKey{HashedText("GPSLongitudeRef"), MetadataSource::exifTool},
    StoredKey{HashedText("GPSLatitudeRef"), MetadataSource::exifTool}};

const std::string* text(const WrappedMetaDataValue& value) {
  const auto* string = value.get<WrappedMetaDataValue::StringValue>();
  return string != nullptr ? &string->value : nullptr;
}
}  // namespace

std::optional<platform::LocationCoordinate2D> Marker::storedCoordinate(const std::string& path) {
  thread_local std::array<WrappedMetaDataValue, 4> values;  // reused: their texts keep their buffers
  MetadataStorage::shared().getWrappedValues(path, gpsKeys, {}, values);
  const std::string* longitude = text(values[longitudeAt]);
  const std::string* latitude = text(values[latitudeAt]);
  // Values cleared since the reader saw them: tracked, not shown.
  if (longitude == nullptr || latitude == nullptr) return std::nullopt;
  const auto& helper = LocationHelper::shared();
  const auto reference = [&](std::size_t at, std::string_view absent) -> std::string_view {
    const std::string* found = text(values[at]);
    return found != nullptr ? std::string_view(*found) : absent;
  };
  const auto coordinate = isQuickTimeFamily(path) ? helper.coordinateFromDD(*latitude, *longitude)
                                                  : helper.createCLLocationCoordinate2DFrom(
                                                        *latitude, *longitude, reference(latitudeRefAt, "N"),
                                                        reference(longitudeRefAt, "E"));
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

Marker::Marker(std::shared_ptr<Node> node) : node(std::move(node)), pointAnnotation(annotationFor(this->node)) {}

}  // namespace pellora
