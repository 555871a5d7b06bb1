#pragma once
// A deep walk of a folder, as the platform's file manager enumerates one: depth first, each
// folder's entries in byte order of their names, "." and ".." left out. Symbolic links are
// returned as items but never followed into; folders that cannot be read are passed over without
// a word. Names are returned as the file system holds them (bytes, not necessarily UTF-8).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pellora::platform {

class DirectoryEnumerator {
 public:
  // The type of an item as the folder lists it, not following a symbolic link.
  enum class ItemType { regular, directory, symbolicLink, other };

  // An enumerator of the folder at `path` (a final symbolic link is followed); nothing when the
  // path is not a folder that can be read.
  static std::optional<DirectoryEnumerator> atPath(std::string path);

  // The next item's path relative to the folder, or nothing when the walk is done.
  std::optional<std::string> nextObject();
  // The type of the item nextObject() returned last.
  ItemType itemType() const { return currentType_; }
  // Keeps the walk out of the folder nextObject() returned last.
  void skipDescendants() { pendingFolder_.reset(); }

 private:
  struct Entry {
    std::string name;
    ItemType type;
  };
  struct Level {
    std::string relativePath;  // of the folder, "" for the root
    std::vector<Entry> entries;
    size_t next = 0;
  };

  explicit DirectoryEnumerator(std::string root) : root_(std::move(root)) {}
  // The sorted entries of a folder; nothing when it cannot be opened as a folder.
  static std::optional<std::vector<Entry>> readFolder(const std::string& path, bool followLink);
  std::string absolute(const std::string& relativePath) const;

  std::string root_;
  std::vector<Level> levels_;
  std::optional<std::string> pendingFolder_;  // returned last, entered on the next call
  ItemType currentType_ = ItemType::other;
};

}  // namespace pellora::platform
