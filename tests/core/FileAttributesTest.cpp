/*
 * Checks reading a file's type, size and dates, setting its modification date, and setting,
 * reading, listing and removing extended attributes, all on files in a temporary folder. A failed
 * call gives an empty result, and it can write the system's error text into an optional string.
 */
#include "platform/core/FileAttributes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "platform/core/ExtendedAttributes.h"

using namespace pellora::platform;
using pellora::testing::TempDir;

TEST(FileAttributes, TypeSizeAndDates) {
  TempDir dir;
  const auto file = (dir / "a.bin").string();
  const Date before = Date::now().addingSeconds(-2);
  std::ofstream(file) << std::string(1234, 'x');
  std::filesystem::create_symlink(file, dir / "link");

  const auto attributes = FileAttributes::read(file);
  ASSERT_TRUE(attributes);
  EXPECT_EQ(attributes->type, FileAttributes::Type::regular);
  EXPECT_EQ(attributes->size, 1234);
  EXPECT_GE(attributes->modificationDate, before);
  EXPECT_EQ(FileAttributes::read(dir.path().string())->type, FileAttributes::Type::directory);
  // read follows links by default; passing false reports the link itself.
  EXPECT_EQ(FileAttributes::read((dir / "link").string())->type, FileAttributes::Type::regular);
  EXPECT_EQ(FileAttributes::read((dir / "link").string(), false)->type, FileAttributes::Type::symbolicLink);

  // Put the modification date back in time, with sub-seconds; the birth time (where the file
  // system has one) does not follow it.
  const Date old = Date::fromUnixSeconds(1'000'000'000.25);
  ASSERT_TRUE(FileAttributes::setModificationDate(file, old));
  const auto changed = FileAttributes::read(file);
  // Compared within a microsecond, so the quarter second must survive the round trip.
  EXPECT_NEAR(changed->modificationDate.unixSeconds(), old.unixSeconds(), 1e-6);
  // creationDate is optional, and it is empty on file systems that keep no birth time.
  if (changed->creationDate) {
    EXPECT_GE(*changed->creationDate, before);
  }

  std::string error;
  EXPECT_FALSE(FileAttributes::read((dir / "missing").string(), true, &error));
  // The error text is the system's message for the missing file.
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_FALSE(FileAttributes::setModificationDate((dir / "missing").string(), old, &error));
}

TEST(ExtendedAttributes, SetGetListRemove) {
  TempDir dir;
  const auto file = (dir / "tagged.jpg").string();
  std::ofstream(file) << "x";
  const std::string big(3000, 'v');  // ext4 keeps up to a block per file
  ASSERT_TRUE(ExtendedAttributes::set(file, "user.xdg.tags", "Red,Work"));
  ASSERT_TRUE(ExtendedAttributes::set(file, "user.big", big));
  EXPECT_EQ(ExtendedAttributes::get(file, "user.xdg.tags"), "Red,Work");
  // A value of 3000 bytes comes back whole.
  EXPECT_EQ(ExtendedAttributes::get(file, "user.big"), big);
  auto names = ExtendedAttributes::names(file);
  ASSERT_TRUE(names);
  // Sorted first, so the comparison does not depend on the order that names returns.
  std::sort(names->begin(), names->end());
  EXPECT_EQ(*names, (std::vector<std::string>{"user.big", "user.xdg.tags"}));
  EXPECT_TRUE(ExtendedAttributes::remove(file, "user.big"));
  std::string error;
  // Reading a removed attribute fails and fills error.
  EXPECT_FALSE(ExtendedAttributes::get(file, "user.big", &error));
  EXPECT_FALSE(error.empty());
  // A missing file gives no list at all, not an empty one.
  EXPECT_FALSE(ExtendedAttributes::names((dir / "missing").string()));
}
