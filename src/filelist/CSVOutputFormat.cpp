#include "filelist/CSVOutputFormat.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/MetadataStorage.h"
#include "filelist/ItemOutputFormatter.h"
#include "platform/core/Log.h"
#include "readers/DataCoordinator.h"
#include "readers/MapViewDelegateRegistry.h"

namespace pellora {
namespace {
// The image-properties reader keeps the position under these keys; the tag catalogue gives them no
// source, so they are read from that reader's values directly.
constexpr auto source = MetadataSource::imageIO;

std::optional<std::string> text(const std::string& path, const char* key) {
  auto value = MetadataStorage::shared().getWrappedValue(path, key, source);
  if (auto* string = value.get<WrappedMetaDataValue::StringValue>()) return std::move(string->value);
  return std::nullopt;
}

// A decimal number with the full stop as separator, whatever the user's locale.
std::optional<double> decimal(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void readImagePropertiesOnce(const std::shared_ptr<Node>& node) {
  if (MetadataStorage::shared().boolValueExistsAndIsTrue(node->absolutePath, "retrieved", source)) return;
  if (const auto read = DataCoordinator::readFor(source)) read(node);
}

// The file's pin, when its four position values are present and read.
std::optional<PlainMapPin> pinFor(const std::shared_ptr<Node>& node) {
  const std::string& path = node->absolutePath;
  const auto longitude = text(path, "gps_longitude");
  const auto longitudeRef = text(path, "gps_longitude_ref");
  const auto latitude = text(path, "gps_latitude");
  const auto latitudeRef = text(path, "gps_latitude_ref");
  platform::printLine("latitude reference: " + latitudeRef.value_or("none"));
  if (!longitude || !latitude || !latitudeRef || !longitudeRef) return std::nullopt;
  if ((*latitudeRef != "N" && *latitudeRef != "S") || (*longitudeRef != "W" && *longitudeRef != "E")) {
    return std::nullopt;
  }
  auto latitudeValue = decimal(*latitude);
  auto longitudeValue = decimal(*longitude);
  if (!latitudeValue || !longitudeValue) return std::nullopt;
  if (*longitudeRef == "W") longitudeValue = -*longitudeValue;
  if (*latitudeRef == "S") latitudeValue = -*latitudeValue;
  platform::printLine("\"all values present\"");
  // The file's name, not its padded sort name, says which file the pin is for.
  return PlainMapPin{{*latitudeValue, *longitudeValue}, text(path, "iptc_city").value_or(""), node->name};
}
}  // namespace

CSVOutputOperation::CSVOutputOperation(OutputEngine& outputEngine, const DataModelSnapshot& dataModelSnapshot,
                                       std::shared_ptr<const FlatFileList> flatFileList)
    : RenderingOperation(outputEngine, dataModelSnapshot, std::move(flatFileList),
                         std::make_unique<CSVItemOutputFormatter>(dataModelSnapshot)) {}

void CSVOutputOperation::render() {
  std::vector<PlainMapPin> pins;
  for (const auto& node : flatFileList->files) {
    // Each file may need a read of its picture: a new scan (which cancels this list's rendering)
    // must not wait for the rest of them.
    if (isCancelled()) {
      stoppedEarly = true;
      return;
    }
    readImagePropertiesOnce(node);
    if (auto pin = pinFor(node)) pins.push_back(std::move(*pin));
    ++currentFileCount_;
  }
  if (const auto map = MapViewDelegateRegistry::current()) map->placePlainPins(std::move(pins));
}

std::shared_ptr<OutputFormatOperation> CSVOutputFormat::getOutputOperation(
    const DataModelSnapshot& dataModelSnapshot, OutputEngine& outputEngine,
    std::shared_ptr<const FlatFileList> flatFileList) const {
  return std::make_shared<CSVOutputOperation>(outputEngine, dataModelSnapshot, std::move(flatFileList));
}

}  // namespace pellora
