/*
 * Checks that SourceListData::add appends paths to the string list stored under its storageKey in
 * UserDefaults, and refuses any path equal to or inside an entry already stored. Paths are
 * compared in their normal forms, while stored entries keep their own spelling. When the call is
 * interactive, each call shows at most one alert. The fixture installs a RecordingAlertPresenter
 * before each test and removes it after, so that alerts are recorded rather than shown.
 */
#include "filelist/SourceListData.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../core/TempDir.h"
#include "platform/core/Alert.h"

using namespace pellora;
using platform::DefaultsValue;
using platform::UserDefaults;
using Paths = std::vector<std::string>;

namespace {
class SourceListDataTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Alert::installPresenter(alerts); }
  void TearDown() override { platform::Alert::installPresenter(nullptr); }

  // Declaration order is construction order: the temporary folder must exist before defaults puts
  // its file inside it, and sources is built from defaults.
  pellora::testing::TempDir folder;
  UserDefaults defaults{folder / "defaults.json"};
  SourceListData sources{defaults};
  // Shared because SetUp hands the same presenter to platform::Alert, while the tests read what it
  // recorded.
  std::shared_ptr<platform::RecordingAlertPresenter> alerts = std::make_shared<platform::RecordingAlertPresenter>();
};
}  // namespace

TEST_F(SourceListDataTest, RefusesListedPathsAndPathsInsideListedFoldersWithOneAlertPerCall) {
  struct Case {
    std::optional<Paths> listed;  // none: the key is absent
    Paths added;
    Paths stored;
    size_t alerts;
  };
  // Worked cases. With {"/q"} stored, adding {"/a","/q/b","/c"} keeps "/a" and "/c" in order,
  // drops "/q/b" and raises one alert. "/abc/d.jpg" is not inside "/ab", so containment is by
  // whole path components. "/p/sub/../../p2/a.jpg" normalises to "/p2/a.jpg", which lies outside
  // "/p".
  const Case cases[] = {
      {Paths{"/p"}, {"/p/a/b.jpg"}, {"/p"}, 1},
      {Paths{"/p"}, {"/p"}, {"/p"}, 1},
      {Paths{"/p/sub"}, {"/p"}, {"/p/sub", "/p"}, 0},
      {Paths{"/"}, {"/x/y"}, {"/"}, 1},
      {Paths{}, {"/n", "/n/a.jpg", "/n"}, {"/n", "/n/a.jpg", "/n"}, 0},  // checked against stored entries only
      {Paths{"/q"}, {"/a", "/q/b", "/c"}, {"/q", "/a", "/c"}, 1},
      {Paths{"/q"}, {"/q/1", "/q/2", "/q"}, {"/q"}, 1},
      {Paths{"/q"}, {}, {"/q"}, 0},
      // Compared in their normal forms.
      {Paths{"/p/"}, {"/p/a.jpg"}, {"/p/"}, 1},
      {Paths{"/p/./x/../"}, {"/p//a.jpg"}, {"/p/./x/../"}, 1},
      {Paths{"/p"}, {"/p/sub/../../p2/a.jpg"}, {"/p", "/p/sub/../../p2/a.jpg"}, 0},
      {Paths{"/ab"}, {"/abc/d.jpg"}, {"/ab", "/abc/d.jpg"}, 0},
      {std::nullopt, {"/q"}, {"/q"}, 0},
  };
  // One sources object serves every case, so each case first overwrites or removes the stored key
  // to start from its own list.
  for (const auto& c : cases) {
    if (c.listed) {
      defaults.set(sources.storageKey, DefaultsValue(*c.listed));
    } else {
      defaults.remove(sources.storageKey);
    }
    // Recorded alerts add up across cases, so only the growth during this call is counted.
    const size_t alertsBefore = alerts->shown().size();
    sources.add(c.added, true);
    EXPECT_EQ(sources.value(), c.stored) << ::testing::PrintToString(c.added);
    EXPECT_EQ(alerts->shown().size() - alertsBefore, c.alerts) << ::testing::PrintToString(c.added);
  }
  ASSERT_FALSE(alerts->shown().empty());
  const platform::AlertContent expected{
      "Some files could not be added.",
      "You cannot add files that are located in folders that are already in the list. This would compromise "
      "the \"subfolders and their contents\" feature.",
      {"OK"}};
  EXPECT_EQ(alerts->shown().front(), expected);
}

// When the call is not interactive, a refused path raises no alert, and each add call writes the
// key exactly once, even when nothing is added.
TEST_F(SourceListDataTest, StoresOncePerCallAndNoAlertWhenNotInteractive) {
  defaults.set(sources.storageKey, DefaultsValue(Paths{"/p"}));
  int writes = 0;
  const auto observation = defaults.observe(sources.storageKey, [&](const std::string&) { ++writes; });
  sources.add({"/p/a", "/b", "/c"}, false);
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(alerts->shown().empty());
  EXPECT_EQ(sources.value(), (Paths{"/p", "/b", "/c"}));
  sources.add({}, false);
  EXPECT_EQ(writes, 2) << "the list is written back even when nothing is added";
}

TEST_F(SourceListDataTest, AValueThatIsNotAListOfStringsReadsEmptyAndIsReplaced) {
  defaults.set(sources.storageKey, DefaultsValue("/p"));
  EXPECT_TRUE(sources.value().empty());
  sources.add({"/p/a.jpg"}, true);
  EXPECT_EQ(sources.value(), (Paths{"/p/a.jpg"}));
  EXPECT_TRUE(alerts->shown().empty());
  // A fresh UserDefaults on the same file proves the list reached disk, and the test relies on
  // storageKey being "Sources".
  EXPECT_EQ(UserDefaults(folder / "defaults.json").stringList("Sources"), (Paths{"/p/a.jpg"})) << "saved at once";
}

// The presenter writes a new list from inside runModal. The expected result shows that add
// re-reads the stored list after the alert and appends "/y" to it, while "/p/x" stays refused.
TEST_F(SourceListDataTest, AListChangedWhileTheAlertIsShownIsKept) {
  // The alert's modal loop runs other work: what it stores meanwhile is not overwritten.
  struct Meddler : platform::AlertPresenter {
    UserDefaults* defaults;
    int runModal(const platform::AlertContent&) override {
      defaults->set("Sources", DefaultsValue(Paths{"/p", "/added-meanwhile"}));
      return platform::Alert::firstButtonReturn;
    }
  };
  auto meddler = std::make_shared<Meddler>();
  meddler->defaults = &defaults;
  platform::Alert::installPresenter(meddler);
  defaults.set(sources.storageKey, DefaultsValue(Paths{"/p"}));
  sources.add({"/p/x", "/y"}, true);
  EXPECT_EQ(sources.value(), (Paths{"/p", "/added-meanwhile", "/y"}));
}
