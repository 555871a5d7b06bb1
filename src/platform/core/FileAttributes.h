#pragma once
// A file's attributes from the file system (statx). The birth time is present only where the
// file system records one; it is never made up from the change time.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Date.h"

namespace pellora::platform {

struct FileAttributes {
  enum class Type { regular, directory, symbolicLink, other };

  Type type = Type::other;
  int64_t size = 0;
  Date modificationDate;               // with sub-seconds
  std::optional<Date> creationDate;    // the birth time
  uint32_t permissions = 0;            // the mode's permission bits

  // The attributes of `path`, following a final symbolic link unless told not to; nothing (and a
  // message in `error`) when the path cannot be examined.
  static std::optional<FileAttributes> read(const std::string& path, bool followSymlinks = true,
                                            std::string* error = nullptr);
  // Sets the modification date (the access date is left alone); false and a message on failure.
  static bool setModificationDate(const std::string& path, Date date, std::string* error = nullptr);
};

}  // namespace pellora::platform
