/*
 * Reads a file's type, size, times, mode bits and owner with one statx call, and writes them back
 * with utimensat, chmod and chown. Times are kept twice: as Date values, and as exact
 * seconds-and-nanoseconds stamps that can be set again without rounding. Every call reports
 * failure as nothing or false, with errno's message in the optional error text.
 */
#include "platform/core/FileAttributes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace pellora::platform {
namespace {
Date toDate(const struct statx_timestamp& stamp) {
  // Adds the nanoseconds to the seconds as a fraction, so tv_sec 10 and tv_nsec 500000000 give
  // 10.5. A double cannot hold every nanosecond of a present-day time, which is why the exact
  // stamps are kept too.
  return Date::fromUnixSeconds(static_cast<double>(stamp.tv_sec) + stamp.tv_nsec / 1e9);
}

FileAttributes::Timestamp toTimestamp(const struct statx_timestamp& stamp) {
  return {stamp.tv_sec, stamp.tv_nsec};
}

bool failed(std::string* error) {
  if (error) *error = std::strerror(errno);
  return false;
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
  const unsigned mask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_ATIME | STATX_BTIME | STATX_UID |
                        STATX_GID;
  if (::statx(AT_FDCWD, path.c_str(), flags, mask, &info) != 0) {
    if (error) *error = std::strerror(errno);
    return std::nullopt;
  }
  FileAttributes attributes;
  attributes.type = typeOf(info.stx_mode);
  attributes.size = static_cast<int64_t>(info.stx_size);
  attributes.modificationDate = toDate(info.stx_mtime);
  // The kernel leaves STATX_BTIME out of stx_mask when the file system keeps no birth time; both
  // birth fields then stay empty.
  if (info.stx_mask & STATX_BTIME) attributes.creationDate = toDate(info.stx_btime);
  // 07777 keeps the setuid, setgid and sticky bits as well as the nine read, write and execute
  // bits.
  attributes.permissions = info.stx_mode & 07777;
  attributes.accessTime = toTimestamp(info.stx_atime);
  attributes.modificationTime = toTimestamp(info.stx_mtime);
  if (info.stx_mask & STATX_BTIME) attributes.birthTime = toTimestamp(info.stx_btime);
  attributes.owner = info.stx_uid;
  attributes.group = info.stx_gid;
  return attributes;
}

bool FileAttributes::setModificationDate(const std::string& path, Date date, std::string* error) {
  const double unix = date.unixSeconds();
  // floor rather than truncation keeps the fraction positive before 1970: -1.25 gives whole -2 and
  // 750000000 ns.
  const double whole = std::floor(unix);
  struct timespec times[2];
  times[0].tv_sec = 0;
  // UTIME_OMIT leaves the access time unchanged; tv_sec is then ignored.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(whole);
  // Rounding a fraction just under one can give 1000000000 ns, which utimensat rejects, so the
  // value is held at 999999999.
  times[1].tv_nsec = std::min(999999999L, static_cast<long>(std::llround((unix - whole) * 1e9)));
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  return true;
}

bool FileAttributes::setTimes(const std::string& path, Timestamp access, Timestamp modification, std::string* error) {
  const struct timespec times[2] = {{static_cast<time_t>(access.seconds), static_cast<long>(access.nanoseconds)},
                                    {static_cast<time_t>(modification.seconds),
                                     static_cast<long>(modification.nanoseconds)}};
  // Flag 0 follows a final symbolic link, so the target's times change.
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0 || failed(error);
}

bool FileAttributes::setPermissions(const std::string& path, uint32_t permissions, std::string* error) {
  return ::chmod(path.c_str(), static_cast<mode_t>(permissions)) == 0 || failed(error);
}

bool FileAttributes::setOwner(const std::string& path, uint32_t owner, uint32_t group, std::string* error) {
  return ::chown(path.c_str(), owner, group) == 0 || failed(error);
}

}  // namespace pellora::platform
