#pragma once
// The files and folders the user added, in the order added: the list the file-list engine scans.
// It lives in the user defaults under "Sources" for one run of the program. Adding refuses a path
// that is already listed or lies inside a listed folder; paths are compared in their normal form
// (see platform::standardizingPath), so "/a/b/" and "/a/./b" name the same folder.
#include <string>
#include <unordered_set>
#include <vector>

#include "location/DataModel.h"
#include "platform/core/UserDefaults.h"

namespace pellora {

class SourceListData {
 public:
  explicit SourceListData(platform::UserDefaults& defaults = platform::UserDefaults::standard());

  static constexpr const char* storageKey = DataModel::sourceListStorageKey;
  // For source rows dragged within a list; no view drags them.
  const std::string internalPasteboardType = "quindle_sources";

  // The stored list; empty when nothing is stored or the value is not a list of strings.
  std::vector<std::string> value() const;

  // On the main thread: appends the paths that are valid against the stored entries, in the
  // order given, and stores the list (also when nothing was accepted). When `interactive` and a
  // path was refused, one alert tells the user before the list is stored.
  void add(const std::vector<std::string>& paths, bool interactive);

  // Whether `path`, or a folder above it up to the root, is among `entries` (normal forms).
  static bool isCovered(const std::string& path, const std::vector<std::string>& entries);

  // The same question asked of many paths against one list of entries.
  class Coverage {
   public:
    explicit Coverage(const std::vector<std::string>& entries);
    bool covers(const std::string& path) const;

   private:
    std::unordered_set<std::string> listed_;
  };

 private:
  platform::UserDefaults& defaults;
};

}  // namespace pellora
