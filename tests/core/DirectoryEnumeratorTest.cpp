/*
 * Exercises the directory enumerator on real temporary folders. It lists every entry below a
 * folder as a relative path, depth first with names in byte order, and reports each entry's own
 * type without following links. It lets the caller skip a folder's contents, and it passes over
 * folders that cannot be read or that change before being entered. The walk helper drains an
 * enumerator through nextObject, reading itemType for the item just returned. The last test covers
 * the package check for folders by extension.
 */
#include "platform/core/DirectoryEnumerator.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "platform/core/FilePackage.h"

using namespace pellora::platform;
using pellora::testing::TempDir;
namespace fs = std::filesystem;
using Type = DirectoryEnumerator::ItemType;

namespace {
// Writes one byte, so the entry is a regular, non-empty file.
void touch(const fs::path& path) { std::ofstream(path) << "x"; }

std::vector<std::pair<std::string, Type>> walk(DirectoryEnumerator& enumerator,
                                               const std::string& skipInto = "\x01") {
  std::vector<std::pair<std::string, Type>> items;
  while (auto item = enumerator.nextObject()) {
    items.emplace_back(*item, enumerator.itemType());
    // skipDescendants acts on the item just returned, so it has to be called before the next
    // nextObject.
    if (*item == skipInto) enumerator.skipDescendants();
  }
  return items;
}
}  // namespace

TEST(DirectoryEnumerator, DepthFirstInByteOrderWithoutFollowingLinks) {
  TempDir dir;
  fs::create_directories(dir / "a" / "deep");
  touch(dir / "a" / "deep" / "z.jpg");
  touch(dir / "a" / "b.jpg");
  touch(dir / "a.b");
  touch(dir / "B");
  touch(dir / "\xC3\xA9t\xC3\xA9");  // "été": above every ASCII byte
  touch(dir / "bad\xFF");             // not UTF-8: returned as it is
  fs::create_directory_symlink(dir / "a", dir / "link");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);

  auto enumerator = DirectoryEnumerator::atPath(dir.path().string());
  ASSERT_TRUE(enumerator);
  // Byte order puts "B" (0x42) before "a" (0x61), and "a" before "a.b", with the contents of "a"
  // listed right after it; the link is reported as a link and not walked, and the fifo counts as
  // other.
  const std::vector<std::pair<std::string, Type>> expected = {
      {"B", Type::regular},          {"a", Type::directory},   {"a/b.jpg", Type::regular},
      {"a/deep", Type::directory},   {"a/deep/z.jpg", Type::regular},
      {"a.b", Type::regular},        {"bad\xFF", Type::regular}, {"link", Type::symbolicLink},
      {"pipe", Type::other},         {"\xC3\xA9t\xC3\xA9", Type::regular}};
  EXPECT_EQ(walk(*enumerator), expected);

  // Skipping a folder leaves out everything below it, and only that.
  auto skipping = DirectoryEnumerator::atPath(dir.path().string() + "/");
  // The root is given with a trailing slash here, and the relative names come out the same.
  const auto items = walk(*skipping, "a/deep");
  EXPECT_EQ(items.size(), expected.size() - 1);
  // With a/deep/z.jpg left out, "a.b" moves up to index 4, right after "a/deep".
  EXPECT_EQ(items[4].first, "a.b");
}

// Each folder is still listed, but its contents are left out when it is removed, made unreadable
// or replaced by a link before the walk goes into it.
TEST(DirectoryEnumerator, FoldersThatCannotBeReadAddNothing) {
  TempDir dir;
  for (const char* folder : {"gone", "locked", "swapped", "target"}) {
    fs::create_directory(dir / folder);
    touch(dir / folder / "inside.jpg");
  }
  ::chmod((dir / "locked").c_str(), 0);
  // Mode 0 takes away read and search rights on the folder.
  auto enumerator = DirectoryEnumerator::atPath(dir.path().string());
  ASSERT_TRUE(enumerator);
  std::vector<std::string> items;
  while (auto item = enumerator->nextObject()) {
    items.push_back(*item);
    // Changed after being listed: vanished, or replaced by a link, before the walk enters it.
    if (*item == "gone") fs::remove_all(dir / "gone");
    if (*item == "swapped") {
      fs::remove_all(dir / "swapped");
      fs::create_directory_symlink(dir / "target", dir / "swapped");
    }
  }
  ::chmod((dir / "locked").c_str(), 0700);
  // Permissions do not stop the superuser.
  const std::string locked = ::geteuid() == 0 ? "locked/inside.jpg" : "";
  // "target" is walked as usual, and "swapped" keeps the place it had when its parent was read,
  // but the link that replaced it is not followed.
  std::vector<std::string> expected = {"gone", "locked", locked, "swapped", "target", "target/inside.jpg"};
  // Drops the empty placeholder when the locked folder's contents are not expected.
  std::erase(expected, "");
  EXPECT_EQ(items, expected);
}

TEST(DirectoryEnumerator, OnlyFoldersCanBeEnumerated) {
  TempDir dir;
  touch(dir / "file.jpg");
  fs::create_directory(dir / "real");
  fs::create_directory_symlink(dir / "real", dir / "linked");
  // atPath gives nothing for a regular file or a missing path.
  EXPECT_FALSE(DirectoryEnumerator::atPath((dir / "file.jpg").string()));
  EXPECT_FALSE(DirectoryEnumerator::atPath((dir / "missing").string()));
  // The folder itself may be given through a link.
  auto linked = DirectoryEnumerator::atPath((dir / "linked").string());
  ASSERT_TRUE(linked);
  // The linked folder is empty, so the first nextObject already gives nothing.
  EXPECT_FALSE(linked->nextObject());
}

// A folder counts as a package when its extension is a package extension in any letter case, and a
// link to such a folder counts too; a file, a missing path or a folder with another extension does
// not.
TEST(FilePackage, FoldersWithAPackageExtensionInAnyCase) {
  TempDir dir;
  fs::create_directory(dir / "Photos.photoslibrary");
  fs::create_directory(dir / "Tool.APP");
  fs::create_directory(dir / "Folder.jpg");
  touch(dir / "file.app");
  fs::create_directory_symlink(dir / "Tool.APP", dir / "Alias.app");
  EXPECT_TRUE(isFilePackageAtPath((dir / "Photos.photoslibrary").string()));
  EXPECT_TRUE(isFilePackageAtPath((dir / "Tool.APP").string()));
  EXPECT_TRUE(isFilePackageAtPath((dir / "Alias.app").string()));
  EXPECT_FALSE(isFilePackageAtPath((dir / "Folder.jpg").string()));
  EXPECT_FALSE(isFilePackageAtPath((dir / "file.app").string()));
  EXPECT_FALSE(isFilePackageAtPath((dir / "missing.app").string()));
  for (const char* extension : {"key", "Pages", "xcodeproj", "scptd", "rtfd", "pkg"}) {
    EXPECT_TRUE(isPackageExtension(extension)) << extension;
  }
  // The whole extension must match: a shorter or longer word such as "ap", "apps" or "keynote"
  // does not count.
  for (const char* extension : {"", "jpg", "ap", "apps", "keynote"}) {
    EXPECT_FALSE(isPackageExtension(extension)) << extension;
  }
}
