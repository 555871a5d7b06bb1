#include "readers/GetExifToolInformationOperation.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "catalogue/MetadataStorage.h"
#include "catalogue/Node.h"
#include "catalogue/DataAvailabilty.h"
#include "readers/QuickTimeFamily.h"
#include "platform/core/NumberText.h"
#include "platform/core/PathText.h"
#include "platform/geo/Geocoder.h"
#include "readers/MapViewDelegateRegistry.h"
#include "readers/ExifToolHelper.h"

namespace pellora {
namespace {
constexpr auto source = MetadataSource::exifTool;

bool isStored(const std::string& path, std::string_view key) {
  return !MetadataStorage::shared().getWrappedValue(path, key, source).is<WrappedMetaDataValue::None>();
}

// The script's flags count as set only when their text is exactly "1".
bool flagIsSet(const std::string& path, std::string_view key) {
  return MetadataStorage::shared().getStringValue(path, key, source) == "1";
}

DataAvailabilty gpsState(const std::string& path) {
  const bool latitude = isStored(path, "GPSLatitude#");
  const bool longitude = isStored(path, "GPSLongitude#");
  int present = latitude + longitude;
  int needed = 2;
  if (!isQuickTimeFamily(path)) {
    present += isStored(path, "GPSLatitudeRef") + isStored(path, "GPSLongitudeRef");
    needed = 4;
  }
  if (present == 0) return DataAvailabilty::none;
  return present == needed ? DataAvailabilty::complete : DataAvailabilty::incomplete;
}

// The places proposed for the file's position, named by the geocoder that names a pinned location's
// places too, so that a file and a pin at one position are proposed the same places (none beyond
// the geocoder's reach). False when the file's values were forgotten meanwhile.
bool storeProposedPlaces(const std::string& path, std::uint64_t generation) {
  auto& storage = MetadataStorage::shared();
  const auto number = [&](std::string_view key) -> std::optional<double> {
    const auto text = storage.getStringValue(path, key, source);
    return text ? platform::doubleFromText(*text) : std::nullopt;
  };
  const auto latitude = number("GPSLatitude#");
  const auto longitude = number("GPSLongitude#");
  if (!latitude || !longitude) return true;
  const auto placemark = platform::Geocoder().placemarkWaiting({*latitude, *longitude});
  if (!placemark) return true;
  const std::pair<std::string_view, const std::string&> proposals[] = {
      {"computedSublocation", placemark->subLocality},
      {"computedCity", placemark->locality},
      {"GeolocationRegion", placemark->administrativeArea},
      {"GeolocationCountry", placemark->country},
  };
  for (const auto& [key, value] : proposals) {
    if (!value.empty() && !storage.storeStringIfCurrent(generation, path, source, key, value)) return false;
  }
  return true;
}

DataAvailabilty iptcState(const std::string& path) {
  if (!isStored(path, "City")) {
    const bool any = isStored(path, "Country") || isStored(path, "Province-State") || isStored(path, "Sub-location");
    return any ? DataAvailabilty::incomplete : DataAvailabilty::none;
  }
  const bool complete = isStored(path, "Country") && isStored(path, "Province-State");
  return complete ? DataAvailabilty::complete : DataAvailabilty::incomplete;
}
}  // namespace

GetExifToolInformationOperation::GetExifToolInformationOperation(std::shared_ptr<Node> node)
    : RetrievalOperation(std::move(node), source, &retrieveInformation) {}

void GetExifToolInformationOperation::retrieveInformation(const std::shared_ptr<Node>& node) {
  const auto& path = node->absolutePath;
  // Returns at once when the file has been sent before; the states are derived again all the same.
  // They are stored for the generation of the values they come from: once the file's values are
  // forgotten, the read that follows stores its own.
  // ExifTool is not asked to geolocate: the places proposed are named below, by the program's geocoder.
  const auto generation = ExifToolHelper::sharedInstance().obtainMetaDataFor(path, false, node.get());
  if (!stillWanted(node)) return;

  auto gps = gpsState(path);
  const bool coordinatesComplete = gps == DataAvailabilty::complete;
  if (flagIsSet(path, "GPSDivergent")) gps = DataAvailabilty::divergent;

  auto iptc = iptcState(path);
  for (const char* flag : {"CityDivergent", "CountryDivergent", "StateDivergent", "SublocationDivergent"}) {
    if (flagIsSet(path, flag)) {
      iptc = DataAvailabilty::divergent;
      break;
    }
  }

  // The states go in before the flag, so that whoever sees the flag also sees them.
  if (!storeProposedPlaces(path, generation)) return;
  auto& storage = MetadataStorage::shared();
  if (!storage.storeValueIfCurrent(generation, path, source, "GPSDataAvailable", static_cast<std::int64_t>(gps)) ||
      !storage.storeValueIfCurrent(generation, path, source, "IPTCDataComplete", static_cast<std::int64_t>(iptc))) {
    return;
  }
  if (coordinatesComplete && !node->isWithdrawn()) {
    if (auto map = MapViewDelegateRegistry::current()) map->addMarker(node);
  }
  markRetrieved(node, source, generation);
}

}  // namespace pellora
