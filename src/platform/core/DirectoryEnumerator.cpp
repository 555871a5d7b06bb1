/*
 * Walks a folder tree depth first using a stack of levels, one per folder being walked; each level
 * holds that folder's sorted entries and the index of the next one. readFolder lists and sorts a
 * folder once. nextObject hands out entries from the top level and keeps a returned folder in
 * pendingFolder_, entering it only on the following call, so a skipDescendants between the two
 * calls cancels it. Only the root may be reached through a symbolic link.
 */
#include "platform/core/DirectoryEnumerator.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace pellora::platform {
namespace {
DirectoryEnumerator::ItemType typeOfMode(mode_t mode) {
  using Type = DirectoryEnumerator::ItemType;
  if (S_ISREG(mode)) return Type::regular;
  if (S_ISDIR(mode)) return Type::directory;
  if (S_ISLNK(mode)) return Type::symbolicLink;
  return Type::other;
}

// The entry's type from the folder listing; asks the file system where the listing does not say.
DirectoryEnumerator::ItemType typeOfEntry(int folder, const dirent& entry) {
  using Type = DirectoryEnumerator::ItemType;
  // Only DT_UNKNOWN costs an extra fstatat; any other known kind, such as a socket or device, is
  // other.
  switch (entry.d_type) {
    case DT_REG: return Type::regular;
    case DT_DIR: return Type::directory;
    case DT_LNK: return Type::symbolicLink;
    case DT_UNKNOWN: break;
    default: return Type::other;
  }
  struct stat info {};
  // AT_SYMLINK_NOFOLLOW reports a link as a link, as the listing does; an entry that vanished
  // since the listing counts as other.
  if (::fstatat(folder, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) return Type::other;
  return typeOfMode(info.st_mode);
}
}  // namespace

std::optional<DirectoryEnumerator> DirectoryEnumerator::atPath(std::string path) {
  auto entries = readFolder(path, true);
  if (!entries) return std::nullopt;
  DirectoryEnumerator enumerator(std::move(path));
  enumerator.levels_.push_back(Level{"", std::move(*entries)});
  return enumerator;
}

std::optional<std::vector<DirectoryEnumerator::Entry>> DirectoryEnumerator::readFolder(const std::string& path,
                                                                                      bool followLink) {
  // O_NOFOLLOW: a folder that was swapped for a link since it was listed is not entered.
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) return std::nullopt;
  // On success the DIR takes over fd, so closedir alone closes it later; fd is closed here only on
  // failure.
  DIR* folder = ::fdopendir(fd);
  if (!folder) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<Entry> entries;
  while (const dirent* entry = ::readdir(folder)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    entries.push_back(Entry{entry->d_name, typeOfEntry(fd, *entry)});
  }
  ::closedir(folder);
  // std::string compares bytes as unsigned values.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return entries;
}

// Joins without doubling the separator: root "/" and "a" give "/a", and root "/tmp" gives
// "/tmp/a".
std::string DirectoryEnumerator::absolute(const std::string& relativePath) const {
  if (root_.empty() || root_.back() == '/') return root_ + relativePath;
  return root_ + "/" + relativePath;
}

std::optional<std::string> DirectoryEnumerator::nextObject() {
  if (pendingFolder_) {
    std::string relativePath = std::move(*pendingFolder_);
    pendingFolder_.reset();
    // A folder that cannot be read simply adds nothing.
    if (auto entries = readFolder(absolute(relativePath), false)) {
      levels_.push_back(Level{std::move(relativePath), std::move(*entries)});
    }
  }
  while (!levels_.empty() && levels_.back().next == levels_.back().entries.size()) levels_.pop_back();
  // Finished levels were popped just above, so an empty stack means every folder has been fully
  // handed out.
  if (levels_.empty()) return std::nullopt;

  Level& level = levels_.back();
  // The index moves on before the path is built, so the name may be moved out at the root level.
  // Example: a root holding folder "a" with file "b". The first call returns "a" and marks it
  // pending; the second call reads "a", pushes its level and returns "a/b".
  Entry& entry = level.entries[level.next++];
  std::string relativePath = level.relativePath.empty() ? std::move(entry.name) : level.relativePath + "/" + entry.name;
  currentType_ = entry.type;
  // Only a real folder becomes pending; a symbolic link to a folder has type symbolicLink and is
  // never entered.
  if (entry.type == ItemType::directory) pendingFolder_ = relativePath;
  return relativePath;
}

}  // namespace pellora::platform
