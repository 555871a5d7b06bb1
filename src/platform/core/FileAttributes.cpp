#include "platform/core/FileAttributes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace pellora::platform {
namespace {
Date toDate(const struct statx_timestamp& stamp) {
  return Date::fromUnixSeconds(static_cast<double>(stamp.tv_sec) + stamp.tv_nsec / 1e9);
}

FileAttributes::Type typeOf(uint16_t mode) {
  if (S_ISREG(mode)) return FileAttributes::Type::regular;
  if (S_ISDIR(mode)) return FileAttributes::Type::directory;
  if (S_ISLNK(mode)) return FileAttributes::Type::symbolicLink;
  return FileAttributes::Type::other;
}
}  // namespace

std::optional<FileAttributes> FileAttributes::read(const std::string& path, bool followSymlinks, std::string* error) {
  struct statx info {};
  const int flags = AT_STATX_SYNC_AS_STAT | (followSymlinks ? 0 : AT_SYMLINK_NOFOLLOW);
  const unsigned mask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_BTIME;
  if (::statx(AT_FDCWD, path.c_str(), flags, mask, &info) != 0) {
    if (error) *error = std::strerror(errno);
    return std::nullopt;
  }
  FileAttributes attributes;
  attributes.type = typeOf(info.stx_mode);
  attributes.size = static_cast<int64_t>(info.stx_size);
  attributes.modificationDate = toDate(info.stx_mtime);
  if (info.stx_mask & STATX_BTIME) attributes.creationDate = toDate(info.stx_btime);
  attributes.permissions = info.stx_mode & 07777;
  return attributes;
}

bool FileAttributes::setModificationDate(const std::string& path, Date date, std::string* error) {
  const double unix = date.unixSeconds();
  const double whole = std::floor(unix);
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(whole);
  times[1].tv_nsec = std::min(999999999L, static_cast<long>(std::llround((unix - whole) * 1e9)));
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace pellora::platform
