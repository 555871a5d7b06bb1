// Which rows one step selects, by single file and by each location field's groups, and which rows
// show a selection made elsewhere. Files are nodes over the real metadata store, their values
// stored directly.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../tables/ItemTableTesting.h"
#include "app/SelectionStepping.h"

namespace pellora {
namespace {
using testing::StoredFile;
using testing::storedNode;
using Files = std::vector<std::shared_ptr<Node>>;

class SelectionStepping : public testing::NodeTestBase {};

// A file whose value under `key` is `value`; an empty value: the file has none.
std::shared_ptr<Node> fileIn(const std::string& key, const std::string& value) {
  std::map<std::string, std::string> strings;
  // Leaving the key out, rather than storing an empty string, puts the file in the group of files
  // without a value.
  if (!value.empty()) strings[key] = value;
  // Every file has the same name, so rows differ only by their stored value and their position.
  return storedNode(StoredFile{"IMG.jpg", strings, std::nullopt, std::nullopt});
}

Files filesIn(const std::string& key, const std::vector<std::string>& values) {
  Files files;
  for (const auto& value : values) files.push_back(fileIn(key, value));
  return files;
}

// Turns row numbers into the matching nodes in ascending row order, as the set iterates; every row
// must be below files.size().
Files at(const Files& files, const std::set<int>& rows) {
  Files picked;
  for (const int row : rows) picked.push_back(files[static_cast<std::size_t>(row)]);
  return picked;
}
}  // namespace

TEST_F(SelectionStepping, SingleFilesStepOneRowAndWrapAround) {
  // Five files with no city; in inactive mode each file is its own step, so the values play no
  // part.
  const Files files = filesIn("City", {"", "", "", "", ""});
  struct Case {
    std::set<int> selected;
    bool forwards;
    std::set<int> expected;
  };
  // Steps go from the lowest selected row. {2, 3} forwards gives 3 and backwards gives 1. Row 4
  // forwards wraps to 0, row 0 backwards wraps to 4, and with nothing selected either direction
  // lands on row 0.
  const Case cases[] = {
      {{4}, true, {0}},  {{0}, false, {4}}, {{2, 3}, true, {3}}, {{2, 3}, false, {1}},
      {{}, true, {0}},   {{}, false, {0}},  {{1}, true, {2}},    {{1}, false, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "first selected " << (c.selected.empty() ? -1 : *c.selected.begin())
                                      << (c.forwards ? " forwards" : " backwards"));
    EXPECT_EQ(rowsForStep(files, 5, c.selected, at(files, c.selected), StepperMode::inactive, c.forwards), c.expected);
  }
  // An empty list with no rows selects nothing.
  EXPECT_EQ(rowsForStep({}, 0, {}, {}, StepperMode::inactive, true), std::set<int>{});
}

TEST_F(SelectionStepping, GroupsStepInListOrderAndWrapAround) {
  // Paris, Lyon, Paris, Nice, and a file without a city, which forms a group of its own.
  const Files files = filesIn("City", {"Paris", "Lyon", "Paris", "Nice", ""});
  struct Case {
    const char* situation;
    std::set<int> selected;
    bool forwards;
    std::set<int> expected;
  };
  // Groups run in order of first appearance: Paris {0, 2}, Lyon {1}, Nice {3}, no city {4}. A step
  // starts from the selected file's group, so row 2 alone forwards still gives Lyon. A selection
  // spanning two groups steps like no selection at all: to the first group, Paris, in either
  // direction.
  const Case cases[] = {
      {"Paris forwards", {0, 2}, true, {1}},
      {"Lyon forwards", {1}, true, {3}},
      {"one Paris file forwards", {2}, true, {1}},
      {"Nice forwards", {3}, true, {4}},
      {"no city forwards wraps", {4}, true, {0, 2}},
      {"Paris backwards wraps", {0, 2}, false, {4}},
      {"Nice backwards", {3}, false, {1}},
      {"no city backwards", {4}, false, {3}},
      {"two cities forwards", {0, 1}, true, {0, 2}},
      {"two cities backwards", {1, 3}, false, {0, 2}},
      {"nothing forwards", {}, true, {0, 2}},
      {"nothing backwards", {}, false, {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation);
    EXPECT_EQ(rowsForStep(files, 5, c.selected, at(files, c.selected), StepperMode::city, c.forwards), c.expected);
  }
}

TEST_F(SelectionStepping, EachLocationModeGroupsByItsOwnField) {
  const std::map<StepperMode, std::string> keys{{StepperMode::sublocation, "Sub-location"},
                                                {StepperMode::province, "Province-State"},
                                                {StepperMode::country, "Country"},
                                                {StepperMode::city, "City"}};
  for (const auto& [mode, key] : keys) {
    SCOPED_TRACE(key);
    EXPECT_EQ(groupKeyFor(mode), key);
    // Values A, B, A make groups A {0, 2} and B {1}; B forwards wraps to A, and A backwards wraps
    // to B.
    const Files files = filesIn(key, {"A", "B", "A"});
    EXPECT_EQ(rowsForStep(files, 3, {1}, {files[1]}, mode, true), (std::set<int>{0, 2}));
    EXPECT_EQ(rowsForStep(files, 3, {0, 2}, at(files, {0, 2}), mode, false), (std::set<int>{1}));
  }
}

TEST_F(SelectionStepping, ASelectedGroupNoLongerListedStepsToTheEnds) {
  const Files files = filesIn("City", {"Paris", "Lyon"});
  const Files elsewhere{fileIn("City", "Rome")};
  // Rome's group is not in the list, so forwards goes to the first group, Paris at row 0, and
  // backwards goes to the last, Lyon at row 1.
  EXPECT_EQ(rowsForStep(files, 2, {}, elsewhere, StepperMode::city, true), std::set<int>{0});
  EXPECT_EQ(rowsForStep(files, 2, {}, elsewhere, StepperMode::city, false), std::set<int>{1});
}

TEST_F(SelectionStepping, FilesStillBeingReadFormTheWaitingGroup) {
  testing::QueueHold hold;  // the unread files stay waiting
  // The two files built with false stay unread while the hold lasts; they share one group, apart
  // from the file stored with no city.
  const Files files{fileIn("City", "Paris"), storedNode(StoredFile{"a.jpg", {}, {}, {}, false}),
                    storedNode(StoredFile{"b.jpg", {}, {}, {}, false}), fileIn("City", "")};
  // From Paris the next group is both waiting files, and from a waiting file it is the no-city
  // file at row 3.
  EXPECT_EQ(rowsForStep(files, 4, {0}, {files[0]}, StepperMode::city, true), (std::set<int>{1, 2}));
  EXPECT_EQ(rowsForStep(files, 4, {1}, {files[1]}, StepperMode::city, true), std::set<int>{3});
  hold.release();
}

}  // namespace pellora
