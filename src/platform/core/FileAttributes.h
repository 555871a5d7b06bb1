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
  // A time stamp exactly as the file system keeps it.
  struct Timestamp {
    int64_t seconds = 0;
    uint32_t nanoseconds = 0;
    friend bool operator==(const Timestamp&, const Timestamp&) = default;
  };

  Type type = Type::other;
  int64_t size = 0;
  Date modificationDate;               // with sub-seconds
  std::optional<Date> creationDate;    // the birth time
  uint32_t permissions = 0;            // the mode's permission bits
  Timestamp accessTime;
  Timestamp modificationTime;
  std::optional<Timestamp> birthTime;
  uint32_t owner = 0;
  uint32_t group = 0;

  // The attributes of `path`, following a final symbolic link unless told not to; nothing (and a
  // message in `error`) when the path cannot be examined.
  static std::optional<FileAttributes> read(const std::string& path, bool followSymlinks = true,
                                            std::string* error = nullptr);
  // Sets the modification date (the access date is left alone); false and a message on failure.
  static bool setModificationDate(const std::string& path, Date date, std::string* error = nullptr);
  // Sets the access and modification times to the nanosecond.
  static bool setTimes(const std::string& path, Timestamp access, Timestamp modification, std::string* error = nullptr);
  static bool setPermissions(const std::string& path, uint32_t permissions, std::string* error = nullptr);
  static bool setOwner(const std::string& path, uint32_t owner, uint32_t group, std::string* error = nullptr);
};

}  // namespace pellora::platform
