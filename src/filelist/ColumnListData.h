#pragma once
// The column identifiers the text outputs render, in output order, kept in the user defaults under
// "Columns" across launches. The data model registers the default list, "name", "absolute_path".
#include <string>
#include <vector>

#include "location/DataModel.h"
#include "platform/core/UserDefaults.h"

namespace pellora {

class ColumnListData {
 public:
  explicit ColumnListData(platform::UserDefaults& defaults = platform::UserDefaults::standard());

  static constexpr const char* storageKey = DataModel::columnListStorageKey;
  // For column rows dragged within a list; no view drags them.
  const std::string internalPasteboardType = "quindle_columns";

  // The stored list; empty when the value is not a list of strings.
  std::vector<std::string> value() const;

  // Appends the identifier, also when it is listed already; nothing happens when the stored
  // value is not a list of strings.
  void add(const std::string& columnId);

 private:
  platform::UserDefaults& defaults;
};

}  // namespace pellora
