/*
 * Tests the ordering of FlatFileList::sort under each SortMode and under a second mode that breaks
 * ties. It also tests the single comparisons in Node that the sort relies on. The fixture stores
 * fixed values in the shared MetadataStorage under each key's TagManager source before building a
 * FileNode per path. The retrieved flags stored alongside let the nodes use those values as they
 * are. TearDown removes the values again so later tests find the shared store empty for these
 * paths. A separate test shows that a first sort by city reads unread files itself.
 */
#include "catalogue/FlatFileList.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <optional>
#include <string>
#include <vector>

#include "../core/TempDir.h"
#include "NodeTesting.h"
#include "catalogue/FileNode.h"
#include "catalogue/MetadataStorage.h"
#include "catalogue/TagManager.h"
#include "platform/core/PathText.h"

namespace pellora {
namespace {
using platform::Date;

// Dates are given as years and absent optionals store nothing, so each mode meets both present and
// missing values.
struct Values {
  std::string path;
  std::optional<int> created, modified, contentCreated;  // years
  std::optional<std::int64_t> size;
  std::optional<std::string> city, country, subLocation, province;
};

// Five files with values where the orders tie and differ; the values are stored (with their
// sources marked as read) before the nodes are made, so no reader changes them.
const std::vector<Values> files = {
    {"/sort/b/IMG_10.jpg", 2020, 2021, 2019, 300, "Zurich", "CH", {}, {}},
    {"/sort/a/img_2.jpg", 2024, 2021, {}, 100, "Berlin", "DE", "Mitte", {}},
    {"/sort/c/IMG_2.jpg", 2024, {}, {}, {}, {}, "DE", {}, {}},
    {"/sort/a/Zeta.jpg", {}, 2023, 2025, 100, "berlin", {}, "Altstadt", "ZH"},
    {"/sort/b/alpha.jpg", 2022, 2019, {}, 5000, "Berlin", "FR", "Mitte", {}},
};

// Dereferences the source TagManager gives for the key, so the key must be one it knows.
MetadataSource sourceOf(const char* key) { return *TagManager::shared().source(key); }

void storeValues(const Values& values) {
  auto& store = MetadataStorage::shared();
  // A year becomes seconds since 1970 using 365.25-day years, so 2020 gives 50 × 365.25 × 86400 =
  // 1,577,880,000. Only the order of these values matters.
  const auto date = [&](const char* key, std::optional<int> year) {
    if (year) store.storeDate(values.path, sourceOf(key), key, Date::fromUnixSeconds((*year - 1970) * 365.25 * 86400));
  };
  const auto text = [&](const char* key, const std::optional<std::string>& value) {
    if (value) store.storeString(values.path, sourceOf(key), key, *value);
  };
  date("creation_date", values.created);
  date("modification_date", values.modified);
  date("contentcreationdate", values.contentCreated);
  // The size is stored as an integer value, not as text.
  if (values.size) store.storeValue(values.path, sourceOf("size"), "size", *values.size);
  text("City", values.city);
  text("Country", values.country);
  text("Sub-location", values.subLocation);
  text("Province-State", values.province);
  // Marks as retrieved the sources behind these three keys, under the flag name the storage's
  // retrieved lookups check.
  for (const char* key : {"creation_date", "contentcreationdate", "City"}) {
    store.storeBoolValue(values.path, sourceOf(key), "retrieved", true);
  }
}

class FlatFileListTest : public testing::NodeTestBase {
 protected:
  void SetUp() override {
    NodeTestBase::SetUp();
    // Each file's values are stored before its node is made.
    for (const auto& values : files) {
      storeValues(values);
      // The name is the last path component and the relative path is empty.
      list.files.push_back(FileNode::make(platform::lastPathComponent(values.path), values.path, ""));
    }
  }
  void TearDown() override {
    NodeTestBase::TearDown();
    // The storage is shared across tests, so each path's values are forgotten here.
    for (const auto& values : files) MetadataStorage::shared().removeAllValues(values.path);
  }
  // The input indices of the files in the list's order.
  std::vector<int> order() const {
    // Maps each node back to its input index by absolute path. The five paths are distinct, so
    // each node yields exactly one index.
    std::vector<int> indices;
    for (const auto& node : list.files) {
      for (size_t i = 0; i < files.size(); ++i) {
        if (node->absolutePath == files[i].path) indices.push_back(static_cast<int>(i));
      }
    }
    return indices;
  }
  // SetUp fills this list in input order, 0 to 4.
  FlatFileList list;
};

TEST_F(FlatFileListTest, EachModeOrdersAsGivenAndTiesKeepTheirOrder) {
  struct Case {
    SortMode mode;
    std::vector<int> order;
  };
  // Second mode = first mode, so ties show the input order.
  const std::vector<Case> cases = {
      {SortMode::nameAndSequenceAscending, {4, 1, 2, 0, 3}},  // IMG_2 before IMG_10, case aside
      {SortMode::nameAndSequenceDescending, {3, 0, 1, 2, 4}},
      {SortMode::pathAndSequenceAscending, {4, 1, 2, 0, 3}},
      {SortMode::pathAndSequenceDescending, {3, 0, 1, 2, 4}},
      {SortMode::fileCreationDateAscending, {1, 2, 4, 0, 3}},  // later first, no date last
      {SortMode::fileCreationDateDescending, {3, 0, 4, 1, 2}},
      {SortMode::fileModificationDateAscending, {3, 0, 1, 4, 2}},
      {SortMode::fileModificationDateDescending, {2, 4, 0, 1, 3}},
      {SortMode::contentCreationDateAscending, {3, 0, 1, 2, 4}},
      {SortMode::contentCreationDateDescending, {1, 2, 4, 0, 3}},
      {SortMode::sizeAscending, {2, 1, 3, 0, 4}},  // no size (0) first
      {SortMode::sizeDescending, {4, 0, 1, 3, 2}},
      {SortMode::nameAscending, {4, 0, 1, 2, 3}},  // IMG_10 before IMG_2
      {SortMode::nameDescending, {3, 1, 2, 0, 4}},
      {SortMode::absolutePathAscending, {1, 3, 4, 0, 2}},
      {SortMode::absolutePathDescending, {2, 0, 4, 3, 1}},
      {SortMode::cityAscending, {3, 0, 1, 4, 2}},  // berlin > Zurich > Berlin, then none
      {SortMode::cityDescending, {2, 1, 4, 0, 3}},
      {SortMode::countryAscending, {4, 1, 2, 0, 3}},
      {SortMode::countryDescending, {3, 0, 1, 2, 4}},
      {SortMode::subLocationAscending, {1, 4, 3, 0, 2}},
      {SortMode::subLocationDescending, {0, 2, 3, 1, 4}},
      {SortMode::provinceAscending, {3, 0, 1, 2, 4}},
      {SortMode::provinceDescending, {0, 1, 2, 4, 3}},
  };
  // One case per mode, so a mode left out of the table shows up here.
  ASSERT_EQ(cases.size(), 24u);
  // Each case starts again from this input order, so ties show the input order rather than the
  // previous case's result.
  const auto input = list.files;
  for (const auto& c : cases) {
    list.files = input;
    // Giving the same mode twice leaves ties unbroken.
    list.sort(c.mode, c.mode);
    // The raw value of the mode is printed when a case fails.
    EXPECT_EQ(order(), c.order) << rawValue(c.mode);
  }
}

TEST_F(FlatFileListTest, TheSecondModeOrdersWithinTheFirst) {
  // The two Berlin files, 4 (alpha) and 1 (img_2), tie on city. The name mode puts alpha first,
  // and file 2, with no city, stays last.
  list.sort(SortMode::cityAscending, SortMode::nameAndSequenceAscending);
  EXPECT_EQ(order(), (std::vector<int>{3, 0, 4, 1, 2}));  // the two Berlins by name
  // img_2 (1) and IMG_2 (2) tie on name. Path descending puts /sort/c before /sort/a, so 2 comes
  // before 1.
  list.sort(SortMode::nameAndSequenceAscending, SortMode::absolutePathDescending);
  EXPECT_EQ(order(), (std::vector<int>{4, 2, 1, 0, 3}));  // the two IMG_2 by path, Z to A
  // Files 1 and 2 share DE. Modification date descending puts 2, which has no date, ahead of 1
  // (2021).
  list.sort(SortMode::countryDescending, SortMode::fileModificationDateDescending);
  EXPECT_EQ(order(), (std::vector<int>{3, 0, 2, 1, 4}));  // the two DE files: no date first
}

TEST_F(FlatFileListTest, ShortListsAndSingleComparisons) {
  FlatFileList empty;
  // An empty list stays empty under any pair of modes.
  empty.sort(SortMode::cityAscending, SortMode::sizeAscending);
  EXPECT_TRUE(empty.files.empty());
  FlatFileList one;
  one.files.push_back(list.files[0]);
  // A single-node list keeps its one node.
  one.sort(SortMode::cityDescending, SortMode::nameDescending);
  EXPECT_EQ(one.files.size(), 1u);

  // img_2 and IMG_2 compare equal by name because case is ignored.
  EXPECT_EQ(Node::compare(*list.files[1], *list.files[2], SortMode::nameAscending), NodeComparisonResult::same);
  // IMG_10 against img_2: with sequence numbers compared as numbers, 10 is after 2, so b goes
  // first. The descending mode reverses that.
  EXPECT_EQ(Node::compare(*list.files[0], *list.files[1], SortMode::nameAndSequenceAscending),
            NodeComparisonResult::bBeforeA);
  EXPECT_EQ(Node::compare(*list.files[0], *list.files[1], SortMode::nameAndSequenceDescending),
            NodeComparisonResult::aBeforeB);
  // Zurich against no city at all: the file with a city goes first.
  EXPECT_EQ(Node::compare(*list.files[0], *list.files[2], SortMode::cityAscending), NodeComparisonResult::aBeforeB);
  // A precomposed É and é compare equal to e with combining accents, so the comparison treats both
  // forms of the accents alike as well as ignoring case.
  EXPECT_EQ(Node::caseInsensitiveStringCompare("\u00C9t\u00E9", "e\u0301te\u0301"), NodeComparisonResult::same);
  // Case is ignored, so apple still precedes Banana.
  EXPECT_EQ(Node::caseInsensitiveStringCompare("apple", "Banana"), NodeComparisonResult::aBeforeB);
  EXPECT_EQ(Node::caseInsensitiveStringCompare("b", "A"), NodeComparisonResult::bBeforeA);
}

// Files whose ExifTool values are not read yet are read on the sorting thread, so the first sort
// by a location already sees their values.
TEST(FlatFileListReads, TheFirstSortByALocationReadsTheFiles) {
  // Installs a main executor that the test pumps itself and drains at the end.
  auto main = platform::PumpedMainExecutor::install();
  testing::TempDir dir;
  const auto photo = dir / "photo.jpg";
  const auto text = dir / "notes.txt";
  // The fixtures are copied into a temporary folder so their reads and stores concern the copies'
  // paths.
  std::filesystem::copy_file(std::string(PELLORA_TEST_FIXTURES) + "/location_complete.jpg", photo);
  std::filesystem::copy_file(std::string(PELLORA_TEST_FIXTURES) + "/plain.txt", text);
  FlatFileList list;
  {
    // The hold keeps the reads queued by the new nodes waiting. Any city seen by the sort must
    // therefore come from the sort's own reads.
    testing::QueueHold hold;  // the reads the new nodes queue wait
    list.files.push_back(FileNode::make("notes.txt", text.string(), ""));
    list.files.push_back(FileNode::make("photo.jpg", photo.string(), ""));
    list.sort(SortMode::cityAscending, SortMode::nameAscending);
  }
  // The photo has a city and the text file none, so the photo sorts first.
  ASSERT_EQ(list.files[0]->name, "photo.jpg");
  EXPECT_EQ(list.files[0]->getDisplayString("City"), DisplayStringWrapper::Present{"Sydney"});
  EXPECT_EQ(list.files[1]->getDisplayString("City"), DisplayStringWrapper::NotPresent{});
  // Waits for the held reads, then drains the main executor so their completions run before the
  // values are removed.
  testing::waitForQueuedReads();
  main->drain();
  // The shared store outlives the test, so both paths' values are forgotten.
  for (const auto& node : list.files) MetadataStorage::shared().removeAllValues(node->absolutePath);
}

}  // namespace
}  // namespace pellora
