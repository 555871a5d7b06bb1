/*
 * Checks the path text helpers on strings alone, without touching the file system. They split off
 * the last component, the parent and the extension, list components with the root first, append
 * components, and standardize paths by removing . and .. steps.
 */
#include "platform/core/PathText.h"

#include <gtest/gtest.h>

using namespace pellora::platform;

TEST(PathText, ComponentRules) {
  struct Case {
    const char* path;
    const char* last;
    const char* parent;
    const char* extension;
    const char* withoutExtension;
  };
  // Repeated slashes collapse and a trailing slash is dropped. A leading dot alone makes no
  // extension (.profile), but a later dot does (.hidden.jpg gives jpg). A dot in a folder name
  // never counts (/x.d/noext), and only the last dot splits, so a..b gives b and a. as its two
  // sides. The root is its own parent and last component, and extensions keep their case.
  const Case cases[] = {
      {"/Photos/2023/a.jpg", "a.jpg", "/Photos/2023", "jpg", "/Photos/2023/a"},
      {"/x/a.tar.gz", "a.tar.gz", "/x", "gz", "/x/a.tar"},
      {"/a.jpg", "a.jpg", "/", "jpg", "/a"},
      {"/", "/", "/", "", "/"},
      {"", "", "", "", ""},
      {"/x/.profile", ".profile", "/x", "", "/x/.profile"},
      {"/x/.hidden.jpg", ".hidden.jpg", "/x", "jpg", "/x/.hidden"},
      {"/x/noext", "noext", "/x", "", "/x/noext"},
      {"/x.d/noext", "noext", "/x.d", "", "/x.d/noext"},
      {"/x/dir/", "dir", "/x", "", "/x/dir"},
      {"//x//y.png", "y.png", "/x", "png", "/x/y"},
      {"/x/a..b", "a..b", "/x", "b", "/x/a."},
      {"rel/a.b", "a.b", "rel", "b", "rel/a"},
      {"a.b", "a.b", "", "b", "a"},
      {"/Fotos/Île/été.HEIC", "été.HEIC", "/Fotos/Île", "HEIC", "/Fotos/Île/été"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(lastPathComponent(c.path), c.last);
    EXPECT_EQ(deletingLastPathComponent(c.path), c.parent);
    EXPECT_EQ(pathExtension(c.path), c.extension);
    EXPECT_EQ(deletingPathExtension(c.path), c.withoutExtension);
  }
}

TEST(PathText, ComponentsStartWithTheRoot) {
  using List = std::vector<std::string>;
  // An absolute path yields "/" as its first component and a relative one does not; empty text
  // gives no components.
  EXPECT_EQ(pathComponents("/Photos/2023/a.jpg"), (List{"/", "Photos", "2023", "a.jpg"}));
  EXPECT_EQ(pathComponents("/a.jpg"), (List{"/", "a.jpg"}));
  EXPECT_EQ(pathComponents("/"), List{"/"});
  EXPECT_EQ(pathComponents("//a//b"), (List{"/", "a", "b"}));
  EXPECT_EQ(pathComponents("a/b"), (List{"a", "b"}));
  EXPECT_EQ(pathComponents(""), List{});
}

TEST(PathText, Appending) {
  // Exactly one slash joins the parts whatever the first ends with. An empty side leaves the other
  // unchanged, and a component containing slashes is appended whole.
  EXPECT_EQ(appendingPathComponent("/a", "b.jpg"), "/a/b.jpg");
  EXPECT_EQ(appendingPathComponent("/a/", "b"), "/a/b");
  EXPECT_EQ(appendingPathComponent("/", "b"), "/b");
  EXPECT_EQ(appendingPathComponent("/src", "sub/dir/c.png"), "/src/sub/dir/c.png");
  EXPECT_EQ(appendingPathComponent("", "b"), "b");
  EXPECT_EQ(appendingPathComponent("/a", ""), "/a");
}

TEST(PathText, StandardizingWorksOnTheTextAlone) {
  // A .. past the root stays at the root, and a relative path keeps the .. it cannot resolve
  // (a/../../b gives ../b). A path reduced to nothing becomes ".", and ..b is a name, not a parent
  // step.
  const std::pair<const char*, const char*> cases[] = {
      {"/a/b/", "/a/b"},       {"/a//b", "/a/b"},   {"/a/./b/../c/", "/a/c"}, {"/..", "/"},
      {"/a/../..", "/"},       {"/", "/"},          {"a/../../b", "../b"},    {"./a", "a"},
      {"a/..", "."},           {"", ""},            {"/a/b.jpg", "/a/b.jpg"}, {"/a/..b/c", "/a/..b/c"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(standardizingPath(path), expected) << path;
}
