#pragma once
// Files for the item table's tests: nodes over the real metadata store, their values stored
// directly (no file is read), and a built table in a scroll view of a given size.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../catalogue/NodeTesting.h"
#include "catalogue/MetadataStorage.h"
#include "catalogue/DataAvailabilty.h"
#include "location/DataModel.h"
#include "views/tables/PreviewTableViewController.h"

namespace pellora::testing {

struct StoredFile {
  std::string name;
  std::map<std::string, std::string> strings;  // extract-script values, e.g. "City", "XMPPresent"
  std::optional<DataAvailabilty> gps;
  std::optional<DataAvailabilty> iptc;
  bool read = true;  // false: the file's values are still being read
};

inline void storeValues(const std::string& path, const StoredFile& file) {
  auto& storage = MetadataStorage::shared();
  for (const auto& [key, value] : file.strings) storage.storeString(path, MetadataSource::exifTool, key, value);
  if (file.gps) storage.storeValue(path, MetadataSource::exifTool, "GPSDataAvailable", static_cast<std::int64_t>(*file.gps));
  if (file.iptc) storage.storeValue(path, MetadataSource::exifTool, "IPTCDataComplete", static_cast<std::int64_t>(*file.iptc));
}

inline void markRead(const std::string& path) {
  MetadataStorage::shared().storeBoolValue(path, MetadataSource::exifTool, "retrieved", true);
}

// A node whose values are in the store before it is made, so its first read finds them read.
inline std::shared_ptr<Node> storedNode(const StoredFile& file) {
  const std::string path = missingFile(file.name);
  if (file.read) {
    storeValues(path, file);
    markRead(path);
  }
  return Node::make(file.name, path, "");
}

inline std::shared_ptr<DataModel> freshModel() {
  auto model = std::make_shared<DataModel>();
  model->selectedNodes->setValue({});
  return model;
}

}  // namespace pellora::testing
