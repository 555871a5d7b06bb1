// The GPS and IPTC editors over a real model and store: what the fields show for a selection's
// combined values, typing and pasting, and what Apply writes (through a recording writer).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../core/SpinWait.h"
#include "../core/TempDir.h"
#include "WriteTestSupport.h"
#include "catalogue/FileNode.h"
#include "catalogue/MetadataStorage.h"
#include "location/DataModel.h"
#include "location/DirectTagWriter.h"
#include "views/editors/GPSCoordinateComponent.h"
#include "views/editors/IPTCLimit.h"
#include "views/editors/IPTCLocationComponent.h"
#include "platform/core/PumpedMainExecutor.h"
#include "platform/ui/Workspace.h"
#include "readers/DataCoordinator.h"
#include "platform/core/MainQueue.h"
#include "platform/ui/Menu.h"
#include "toolkit/bricks/ControlBricks.h"
#include "toolkit/bricks/FakeComboBoxButton.h"
#include "toolkit/bricks/Wall.h"
#include "toolkit/bricks/SmartTextField.h"

using namespace pellora;

namespace {
const std::filesystem::path defaultsFolder = [] {
  std::filesystem::path folder = pellora::testing::temporaryFolderRemovedAtExit("pellora-editors");
  ::setenv("PELLORA_DEFAULTS", (folder / "defaults.json").c_str(), 1);
  return folder;
}();

class LocationEditorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main = platform::PumpedMainExecutor::install();
    platform::Alert::installPresenter(alerts);
    DirectTagWriter::installWriteFile([this](const std::string& path, const std::vector<std::string>& pairs,
                                             std::string* message) { return writer.write(path, pairs, message); });
    gps = std::make_shared<GPSCoordinateComponent>("GPS Location:", "nothing selected", [this] { return model; });
    gps->buildStaticFragment();
    gps->configureListeners();
    city = std::make_shared<IPTCLocationComponent>("Paris", "nothing selected", "City:", "City", "computedCity",
                                                   [this] { return model; });
    city->buildStaticFragment();
    city->configureListeners();
    settle();
  }
  void TearDown() override {
    // Held writes go on, and every write ends before the writer it calls goes with the fixture.
    writer.release();
    pellora::testing::endUnlessWritesEnded(main->runUntil([] { return !DirectTagWriter::hasPendingWrites(); }, 120));
    DirectTagWriter::installWriteFile({});
    platform::Alert::installPresenter(nullptr);
    DataCoordinator::shared().queue().waitUntilAllOperationsAreFinished();
  }
  // A read file with the given stored values under the extract script's source.
  std::shared_ptr<Node> file(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values) {
    static int counter = 0;
    const std::string path = "/nonexistent-pellora-editors/" + std::to_string(++counter) + "/" + name;
    for (const auto& [key, value] : values) MetadataStorage::shared().storeString(path, MetadataSource::exifTool, key, value);
    MetadataStorage::shared().storeBoolValue(path, MetadataSource::exifTool, "retrieved", true);
    return FileNode::make(name, path, name);
  }
  void select(std::vector<std::shared_ptr<Node>> nodes) {
    model->selectedNodes->setValue(std::move(nodes));
    settle();
  }
  // Runs the main queue until the direct writes have run their last steps.
  void finishDirectWrites() { ASSERT_TRUE(main->runUntil([] { return !DirectTagWriter::hasPendingWrites(); }, 10)); }
  // Runs the main queue until the editors' deferred updates have run: until no work is left on it,
  // due or not.
  void settle() { ASSERT_TRUE(main->runUntil([&] { return main->pendingCount() == 0; }, 60)); }

  std::shared_ptr<platform::PumpedMainExecutor> main;
  std::shared_ptr<DataModel> model = std::make_shared<DataModel>();
  std::shared_ptr<pellora::testing::RecordingAlertPresenter> alerts = std::make_shared<pellora::testing::RecordingAlertPresenter>();
  pellora::testing::RecordingWriter writer;
  std::shared_ptr<GPSCoordinateComponent> gps;
  std::shared_ptr<IPTCLocationComponent> city;
};

TEST_F(LocationEditorsTest, GPSFieldsFollowTheSelectionsCombinedValues) {
  EXPECT_EQ(gps->latitudeField->placeholderString(), "<none>");
  EXPECT_FALSE(gps->latitudeField->isEditable());
  EXPECT_FALSE(gps->applyButton->isEnabled());

  const auto paris = [&] { return file("a.jpg", {{"GPSLatitude#", "48.858222"}, {"GPSLongitude#", "2.2945"}}); };
  select({paris(), paris()});
  EXPECT_EQ(gps->latitudeField->stringValue(), "+48.858222");
  EXPECT_EQ(gps->longitudeField->stringValue(), "+2.294500");
  EXPECT_EQ(gps->coordinateDMS->value(), "48°51'29.599\"N, 2°17'40.200\"E");
  EXPECT_TRUE(gps->latitudeField->isEditable());
  EXPECT_FALSE(gps->applyButton->isEnabled());
  EXPECT_EQ(gps->latitudeWall->layerBorderColor(), platform::Color::named("BorderBlue"));

  select({paris(), file("b.jpg", {{"GPSLatitude#", "10"}, {"GPSLongitude#", "2.2945"}})});
  EXPECT_EQ(gps->latitudeField->placeholderString(), "Multiple Values");
  EXPECT_EQ(gps->latitudeField->stringValue(), "");

  select({paris(), file("c.jpg", {})});
  EXPECT_EQ(gps->latitudeField->stringValue(), "");
  EXPECT_EQ(gps->latitudeField->placeholderString(), "");
  EXPECT_EQ(gps->longitudeField->stringValue(), "");
}

TEST_F(LocationEditorsTest, TypingPastingAndInvalidInput) {
  select({file("a.jpg", {{"GPSLatitude#", "1"}, {"GPSLongitude#", "2"}})});
  gps->longitudeTyped("48.8582, 2.2945");
  EXPECT_EQ(gps->latitudeField->stringValue(), "+48.858200");
  EXPECT_EQ(gps->longitudeField->stringValue(), "+2.294500");
  EXPECT_TRUE(gps->applyButton->isEnabled());
  EXPECT_EQ(gps->latitudeWall->layerBorderColor(), platform::Color::named("UncommittedTextColor"));

  gps->latitudeTyped("91");
  EXPECT_EQ(gps->coordinateDMS->value(), "<Invalid>");
  EXPECT_FALSE(gps->applyButton->isEnabled());
  EXPECT_FALSE(gps->addFlagButton->isEnabled());
  EXPECT_EQ(gps->latitudeWall->layerBorderColor(), platform::Color::named("InvalidBorderColor"));
  gps->executeApplyButton();
  EXPECT_TRUE(writer.calls().empty());
  EXPECT_EQ(alerts->alerts.size(), 1u);
}

TEST_F(LocationEditorsTest, DirectApplyWritesBothCoordinatesOrNothing) {
  const auto photo = file("a.jpg", {{"GPSLatitude#", "10"}, {"GPSLongitude#", "2.2945"}});
  const auto movie = file("b.MOV", {{"GPSLatitude#", "20"}, {"GPSLongitude#", "2.2945"}});
  select({photo, movie});
  gps->longitudeTyped("-70.5");
  EXPECT_FALSE(gps->applyButton->isEnabled());  // the latitude is empty: never written as 0
  gps->executeApplyButton();
  EXPECT_TRUE(writer.calls().empty());
  ASSERT_EQ(alerts->alerts.size(), 1u);

  gps->latitudeTyped("48 51 29.6 S");
  EXPECT_TRUE(gps->applyButton->isEnabled());
  gps->executeApplyButton();
  finishDirectWrites();
  const auto calls = writer.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].pairs, (std::vector<std::string>{"GPSLatitude#", "-48.858222", "GPSLongitude#", "-70.500000",
                                                      "GPSLatitudeRef", "South", "GPSLongitudeRef", "West"}));
  EXPECT_EQ(calls[1].pairs, (std::vector<std::string>{"GPSLatitude#", "-48.858222", "GPSLongitude#", "-70.500000"}));

  writer.fail(photo->absolutePath, "Permission denied");
  gps->executeApplyButton();
  finishDirectWrites();
  ASSERT_EQ(alerts->alerts.size(), 2u);
  EXPECT_NE(alerts->alerts.back().informativeText.find("Permission denied"), std::string::npos);
}

// Apply again while the last Apply's files are still being written (its button is disabled while
// the same value is typed, so only a caller that skips the button gets here) adds nothing; an Apply
// of other values is written after it, and the same values once the first write has ended are
// written again.
TEST_F(LocationEditorsTest, AnApplyIdenticalToOneStillPendingAddsNothing) {
  select({file("a.jpg", {{"City", "Paris"}}), file("b.jpg", {{"City", "Paris"}})});
  writer.hold();
  city->currentValueInInterface->setValue("Lyon");
  ASSERT_TRUE(city->applyButton->isEnabled());
  city->executeApplyButton();
  EXPECT_FALSE(city->applyButton->isEnabled());
  city->currentValueInInterface->setValue("Nice");
  EXPECT_TRUE(city->applyButton->isEnabled()) << "another value may be applied";
  city->currentValueInInterface->setValue("Lyon");
  EXPECT_FALSE(city->applyButton->isEnabled());
  city->executeApplyButton();
  gps->latitudeTyped("1");
  gps->longitudeTyped("2");
  ASSERT_TRUE(gps->applyButton->isEnabled());
  gps->executeApplyButton();
  EXPECT_FALSE(gps->applyButton->isEnabled());
  gps->executeApplyButton();
  writer.release();
  finishDirectWrites();
  settle();
  std::vector<std::string> written;
  for (const auto& call : writer.calls()) written.push_back(call.path.substr(call.path.rfind('/') + 1) + " " + call.pairs[0]);
  EXPECT_EQ(written, (std::vector<std::string>{"a.jpg City", "b.jpg City", "a.jpg GPSLatitude#", "b.jpg GPSLatitude#"}));
  // Its write ended, the editor shows what the files hold: the recording writer wrote no city.
  ASSERT_TRUE(main->runUntil([&] { return city->currentValueInInterface->value().empty(); }, 10));
  EXPECT_FALSE(city->applyButton->isEnabled());

  city->currentValueInInterface->setValue("Lyon");
  city->executeApplyButton();
  finishDirectWrites();
  EXPECT_EQ(writer.calls().size(), 6u);
}

// A City written to many selected files: each written file used to set the selection again, and
// each assignment makes the info pane, the editors and the map go over the whole selection, a cost
// the square of the selection. The files written while the window was busy share one assignment.
TEST_F(LocationEditorsTest, FilesWrittenInABurstShareOneSelectionAssignment) {
  std::vector<std::shared_ptr<Node>> nodes;
  for (int i = 0; i < 300; ++i) nodes.push_back(file("burst" + std::to_string(i) + ".jpg", {{"City", "Paris"}}));
  select(nodes);
  int assignments = 0;
  model->selectedNodes->addColdListener([&](const auto& selection) {
    ++assignments;
    EXPECT_EQ(selection.size(), nodes.size());
  });
  city->currentValueInInterface->setValue("Lyon");
  city->executeApplyButton();
  // Every file written before the main queue runs again: their steps wait there together.
  ASSERT_TRUE(pellora::testing::spinUntil(
      [&] { return writer.calls().size() >= nodes.size() && !DirectTagWriter::progress().isActive; }));
  finishDirectWrites();
  ASSERT_TRUE(main->runUntil([&] { return assignments > 0; }, 10));
  settle();
  EXPECT_EQ(assignments, 1);
  EXPECT_EQ(writer.calls().size(), nodes.size());
}

// A pin needs both coordinates: an empty field is no coordinate (never 0), and the button beeps.
TEST_F(LocationEditorsTest, AddPinGoesThroughTheHookOrBeeps) {
  auto beeps = std::make_shared<platform::RecordingWorkspaceBackend>();
  platform::Workspace::installBackend(beeps);
  gps->executeAddFlagButton();
  EXPECT_EQ(beeps->beeps, 1) << "no main window to take the pin";
  std::optional<platform::LocationCoordinate2D> pinned;
  gps->addPinHook = [&](platform::LocationCoordinate2D coordinate) {
    pinned = coordinate;
    return true;
  };
  select({file("a.jpg", {})});
  const std::vector<std::pair<std::string, std::string>> unusable = {{"", ""}, {"48.8582", ""}, {"", "2.2945"}, {"91", "2"}};
  for (const auto& [latitude, longitude] : unusable) {
    gps->setInterfaceCoordinates(latitude, longitude);
    gps->executeAddFlagButton();
    EXPECT_FALSE(pinned) << latitude << " / " << longitude;
  }
  EXPECT_EQ(beeps->beeps, 1 + static_cast<int>(unusable.size()));

  select({file("a.jpg", {{"GPSLatitude#", "1.5"}, {"GPSLongitude#", "2"}})});
  gps->executeAddFlagButton();
  ASSERT_TRUE(pinned);
  EXPECT_DOUBLE_EQ(pinned->latitude, 1.5);
  EXPECT_EQ(beeps->beeps, 1 + static_cast<int>(unusable.size()));
  platform::Workspace::installBackend(nullptr);
}

// A city longer than IPTC takes is held whole by the XMP copy and cut in IPTC (at 32 bytes, on a
// character): the files hold the whole city, which the editor shows with nothing pending. Copies
// that do not agree so show the IPTC value.
TEST_F(LocationEditorsTest, ACityCutByIPTCsLimitIsShownWholeFromItsXMPCopy) {
  const std::string whole = "Llanfairpwllgwyngyll da Praia São Tomé";
  const std::string cut = "Llanfairpwllgwyngyll da Praia S";
  using Values = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* name;
    Values second;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"both cut from the same city", {{"City", cut}, {"XMPCity", whole}}, whole},
      {"another XMP city", {{"City", cut}, {"XMPCity", whole + " Sul"}}, cut},
      {"no XMP copy", {{"City", cut}}, cut},
      {"an XMP city IPTC is not cut from", {{"City", cut}, {"XMPCity", "Llanfairpwllgwyngyll da Praia Sul e Norte"}}, cut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    select({file("a.jpg", {{"City", cut}, {"XMPCity", whole}}), file("b.jpg", c.second)});
    EXPECT_EQ(city->currentValueOnDisk->value(), c.shown);
    EXPECT_EQ(city->fakeComboBoxField->stringValue(), c.shown);
    EXPECT_FALSE(city->applyButton->isEnabled());
  }
}

TEST_F(LocationEditorsTest, IPTCFieldShowsValuesProposalsAndWrites) {
  EXPECT_EQ(city->currentValueInInterface->value(), "");
  EXPECT_EQ(city->fakeComboBoxField->placeholderString(), "<none>");

  const auto inParis = file("a.jpg", {{"City", "Paris"}});
  select({inParis, file("b.jpg", {{"City", "Paris"}})});
  EXPECT_EQ(city->fakeComboBoxField->stringValue(), "Paris");
  EXPECT_FALSE(city->applyButton->isEnabled());
  EXPECT_EQ(city->fakeComboBoxField->layerBorderColor(), platform::Color::named("BorderBlue"));

  select({inParis, file("c.jpg", {{"City", "Lyon"}}), file("d.jpg", {})});
  EXPECT_EQ(city->fakeComboBoxField->placeholderString(), "Multiple Values (including blank fields)");

  const auto proposed = file("e.jpg", {{"computedCity", "Nice"}});
  select({proposed});
  EXPECT_EQ(city->fakeComboBoxField->placeholderString(), "Nice");
  const auto& items = city->fakeComboBoxButtonBrick->menu()->items();
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[0]->title(), "Proposed Values:");
  EXPECT_EQ(items[1]->title(), "Nice");

  city->fakeComboBoxField->setStringValue("Lyon");
  city->currentValueInInterface->setValue("Lyon");
  EXPECT_TRUE(city->applyButton->isEnabled());
  city->executeApplyButton();
  finishDirectWrites();
  ASSERT_EQ(writer.calls().size(), 1u);
  EXPECT_EQ(writer.calls()[0].pairs, (std::vector<std::string>{"City", "Lyon"}));
}
}  // namespace

// IPTC keeps the start of a long value, cut on a character's boundary: at the limit itself, or up to
// three bytes short of it where a four-byte character straddles it. A value that long, the start
// of its XMP copy, stands for that whole copy; one byte shorter, it is a value of its own.
TEST(IPTCLimit, AValueUpToThreeBytesShortOfTheLimitMayBeACutCopy) {
  const iptcLimit::Field city = *iptcLimit::fieldOf("City");
  ASSERT_EQ(city.byteLimit, 32u);
  const std::string emoji = "\xF0\x9F\x8C\x8D";  // four bytes
  struct Case {
    std::string iptc, xmpCopy;
    std::string held;  // what the file holds whole
  };
  const std::string longCopy = std::string(29, 'a') + emoji + "b";
  const std::vector<Case> cases = {
      {iptcLimit::cutToLimit(longCopy, 32), longCopy, longCopy},  // 29 bytes: the emoji straddles the limit
      {std::string(32, 'a'), std::string(33, 'a'), std::string(33, 'a')},
      {std::string(28, 'a'), std::string(28, 'a') + emoji + "b", std::string(28, 'a')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.iptc.size()) + " bytes in IPTC");
    EXPECT_EQ(iptcLimit::heldWhole(city, c.iptc, c.xmpCopy), c.held);
  }
  EXPECT_EQ(cases[0].iptc.size(), 29u);
}
