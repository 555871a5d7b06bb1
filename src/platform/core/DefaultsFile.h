#pragma once
// Internal to platform/core: the JSON file that keeps the application domain of the user defaults.
#include <filesystem>

#include "platform/core/DefaultsValue.h"

namespace pellora::platform {

class DefaultsFile {
 public:
  explicit DefaultsFile(std::filesystem::path path) : path_(std::move(path)) {}

  // The stored values; a missing file gives none. A file that is not a JSON object is set aside
  // beside it (".corrupt" appended, with a number when that name is taken) and reported.
  DefaultsValue::Dictionary load() const;
  // Writes the values atomically (a temporary file renamed over the old one); false and reported on failure.
  bool save(const DefaultsValue::Dictionary& values) const;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace pellora::platform
