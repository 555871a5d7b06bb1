/*
 * ColumnListData keeps a column list in UserDefaults and falls back to a registered default when
 * nothing is stored. add appends, keeps duplicates and writes on every call. A stored value that
 * is not a list of strings is never added to, and value() reads it as empty.
 */
#include "filelist/ColumnListData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/TempDir.h"

using namespace pellora;
using platform::DefaultsValue;
using platform::UserDefaults;
using Columns = std::vector<std::string>;

TEST(ColumnListData, StartsWithTheRegisteredDefaultAndKeepsEditsInTheDefaultsFile) {
  pellora::testing::TempDir folder;
  {
    UserDefaults defaults(folder / "defaults.json");
    defaults.registerDefaults({{"Columns", DefaultsValue(Columns{"name", "absolute_path"})}});
    ColumnListData columns(defaults);
    EXPECT_EQ(columns.value(), (Columns{"name", "absolute_path"}));
    int writes = 0;
    // The observation is held for the block, so each add is heard; two adds mean two writes.
    const auto observation = defaults.observe(columns.storageKey, [&](const std::string&) { ++writes; });
    columns.add("tags");
    columns.add("tags");
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(columns.value(), (Columns{"name", "absolute_path", "tags", "tags"}));
  }
  UserDefaults reopened(folder / "defaults.json");
  EXPECT_EQ(ColumnListData(reopened).value(), (Columns{"name", "absolute_path", "tags", "tags"}));
  reopened.set("Columns", DefaultsValue(Columns{"name"}));
  // synchronize writes the file before reopening, which shows a list of one element survives a
  // reload.
  reopened.synchronize();
  UserDefaults again(folder / "defaults.json");
  EXPECT_EQ(ColumnListData(again).value(), (Columns{"name"})) << "a list of one survives a restart";
}

TEST(ColumnListData, NothingIsAddedToAValueThatIsNotAListOfStrings) {
  pellora::testing::TempDir folder;
  UserDefaults defaults(folder / "defaults.json");
  ColumnListData columns(defaults);
  columns.add("tags");
  EXPECT_FALSE(defaults.object("Columns")) << "no list stored, nothing added";
  // Once a plain string is stored, add leaves it unchanged and value() reads an empty list.
  defaults.set("Columns", DefaultsValue("name"));
  columns.add("tags");
  EXPECT_EQ(defaults.object("Columns"), DefaultsValue("name"));
  EXPECT_TRUE(columns.value().empty());
}
