// The change manager over a real data model and an engine with a recording writer: which tags go
// to which file, the XMP flag, the MWG names, and the pinned fields.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../core/TempDir.h"
#include "WriteTestSupport.h"
#include "catalogue/MetadataStorage.h"
#include "catalogue/Node.h"
#include "readers/DataCoordinator.h"
#include "location/ChangeManager.h"
#include "location/DataModel.h"
#include "platform/core/PumpedMainExecutor.h"

using namespace pellora;
using Pairs = std::vector<std::string>;

namespace {
// The model's settings live in a temporary folder, removed at exit.
const std::filesystem::path defaultsFolder = [] {
  // The lambda runs during static initialization, so PELLORA_DEFAULTS already points into the
  // temporary folder when the tests start; the 1 lets it replace any value already set.
  std::filesystem::path folder = pellora::testing::temporaryFolderRemovedAtExit("pellora-change");
  ::setenv("PELLORA_DEFAULTS", (folder / "defaults.json").c_str(), 1);
  return folder;
}();

// Each test gets a pumped main executor, a write engine whose writes go to the recording writer
// and whose delays go to the manual scheduler, and a ChangeManager installed with a context that
// reads this fixture's model and records what it would show.
class ChangeManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main = platform::PumpedMainExecutor::install();
    WriteEngine::Environment environment;
    // Every file write lands in the recording writer, which keeps the path and pairs; its hold()
    // and release() let a test keep one write open.
    environment.writeFile = [this](const std::string& path, const Pairs& pairs, std::string* message) {
      return writer.write(path, pairs, message);
    };
    // Reading again does nothing here, so the tests see only what the change manager asks to
    // write.
    environment.readAgain = [](const std::shared_ptr<Node>&) {};
    // Delayed work goes to the manual scheduler, not to a real timer.
    environment.afterDelay = [this](double seconds, std::function<void()> work) {
      return scheduler.after(seconds, std::move(work));
    };
    engine = WriteEngine::make(environment);
    ChangeManager::Context context;
    context.model = [this] { return model; };
    // Records the coordinates as "latitude longitude", so applying "-33.8688" and "151.2" shows
    // "-33.8688 151.2".
    context.setInterfaceCoordinates = [this](const std::string& latitude, const std::string& longitude) {
      shownCoordinates = latitude + " " + longitude;
    };
    // A fixed pair; applyGPSToCurrentSelection reads it and passes it on to
    // setInterfaceCoordinates.
    context.currentInterfaceCoordinates = [] { return std::pair<std::string, std::string>{"+1.500000", "-2.250000"}; };
    // Records "<field number> <value>"; the pinned-fields test shows city as 1, region as 2,
    // sublocation as 0 and country as 3.
    context.setInterfaceValue = [this](ChangeManager::LocationField field, const std::string& value) {
      shownValues.push_back(std::to_string(static_cast<int>(field)) + " " + value);
    };
    context.engine = engine;
    ChangeManager::install(context);
  }
  // The writer is released first, so a write a test still holds can finish before the wait for
  // pending writes. Installing an empty context afterwards leaves no manager bound to this
  // fixture's model.
  void TearDown() override {
    writer.release();
    ASSERT_TRUE(main->runUntil([&] { return !engine->hasPendingWrites(); }, 10));
    main->drain();
    ChangeManager::install({});
    // The reads each new node queued end before the test does.
    DataCoordinator::shared().queue().waitUntilAllOperationsAreFinished();
  }

  // A selected file (none exists on disk); `xmp` is the stored XMP flag, if any.
  std::shared_ptr<Node> file(const std::string& name, const char* xmp = nullptr) {
    // A fresh folder per file keeps metadata stored by earlier tests, which is keyed by path, off
    // this file.
    static std::atomic<int> counter{0};
    const std::string path = "/nonexistent-pellora-change/" + std::to_string(++counter) + "/" + name;
    // The XMP flag is stored as text under the exifTool source; only "1" counts as having XMP, as
    // the XMP test below shows.
    if (xmp) MetadataStorage::shared().storeString(path, MetadataSource::exifTool, "XMPPresent", xmp);
    return Node::make(name, path, name);
  }
  void select(std::vector<std::shared_ptr<Node>> nodes) { model->selectedNodes->setValue(std::move(nodes)); }
  // The lists written, in order, once every write has finished.
  std::vector<Pairs> written() {
    // The recorder's calls are never cleared, so each call returns every list written so far in
    // the test, not just the newest ones.
    EXPECT_TRUE(main->runUntil([&] { return !engine->hasPendingWrites(); }, 10));
    main->drain();
    std::vector<Pairs> lists;
    for (const auto& call : writer.calls()) lists.push_back(call.pairs);
    return lists;
  }

  std::shared_ptr<platform::PumpedMainExecutor> main;
  pellora::testing::RecordingWriter writer;
  pellora::testing::ManualScheduler scheduler;
  std::shared_ptr<WriteEngine> engine;
  std::shared_ptr<DataModel> model = std::make_shared<DataModel>();
  std::string shownCoordinates;
  std::vector<std::string> shownValues;
};
}  // namespace

// The .jpg gets the hemisphere references derived from the signs ("-33.8688" gives South, "151.2"
// gives East). The .mov and the mixed-case .Mp4 get the bare numbers only.
TEST_F(ChangeManagerTest, CoordinatesWithReferencesExceptForTheQuickTimeFamily) {
  select({file("a.jpg"), file("b.mov"), file("c.Mp4")});
  ChangeManager::applyGPSCoordinates("-33.8688", "151.2");
  EXPECT_EQ(shownCoordinates, "-33.8688 151.2");
  const auto lists = written();
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[0], (Pairs{"GPSLatitude#", "-33.8688", "GPSLongitude#", "151.2", "GPSLongitudeRef", "East",
                             "GPSLatitudeRef", "South"}));
  EXPECT_EQ(lists[1], (Pairs{"GPSLatitude#", "-33.8688", "GPSLongitude#", "151.2"}));
  EXPECT_EQ(lists[2], lists[1]);
  EXPECT_TRUE(scheduler.waiting().empty() || writer.calls().size() == 3);
}

// Only "1" adds the XMP copies: "true", "0" and a missing flag all give the eight entries of the
// plain JPEG list. The .mov with "1" gets the copies but still no references.
TEST_F(ChangeManagerTest, XMPCopiesOnlyForAFlagOfExactlyOne) {
  select({file("a.jpg", "1"), file("b.jpg", "true"), file("c.jpg", "0"), file("d.jpg"), file("e.mov", "1")});
  ChangeManager::applyGPSCoordinates("48.85", "-2.3");
  const auto lists = written();
  ASSERT_EQ(lists.size(), 5u);
  EXPECT_EQ(lists[0], (Pairs{"GPSLatitude#", "48.85", "GPSLongitude#", "-2.3", "GPSLongitudeRef", "West",
                             "GPSLatitudeRef", "North", "XMP:GPSLatitude", "48.85", "XMP:GPSLongitude", "-2.3"}));
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(lists[i].size(), 8u) << i;
  EXPECT_EQ(lists[4], (Pairs{"GPSLatitude#", "48.85", "GPSLongitude#", "-2.3", "XMP:GPSLatitude", "48.85",
                             "XMP:GPSLongitude", "-2.3"}));
}

// Each call lacks something: no selection, an empty latitude, or an empty pinned city. None of
// them writes a file or touches the interface.
TEST_F(ChangeManagerTest, EmptyTextsOrNoSelectionDoNothing) {
  ChangeManager::applyGPSCoordinates("1", "2");
  model->pinnedLocationCountry->setValue("France");
  ChangeManager::applyCurrentPinnedCountryToCurrentSelection();
  select({file("a.jpg")});
  ChangeManager::applyGPSCoordinates("", "2");
  model->pinnedLocationCity->setValue("");
  ChangeManager::applyCurrentPinnedCityToCurrentSelection();
  EXPECT_TRUE(written().empty());
  EXPECT_TRUE(shownValues.empty());
  EXPECT_TRUE(shownCoordinates.empty());
}

// Each apply writes two lists that build up in the recorder: MWG names for the file flagged "1",
// plain names for the other. After four applies there are eight lists: index 2 is the region for
// the flagged file, 5 the sublocation for the other, and 6 the country for the flagged one.
TEST_F(ChangeManagerTest, PinnedFieldsUseMWGNamesOnFilesWithXMP) {
  select({file("with.jpg", "1"), file("without.jpg")});
  model->pinnedLocationCity->setValue("Paris");
  model->pinnedLocationRegion->setValue("Île-de-France");
  model->pinnedSublocationName->setValue("Louvre");
  model->pinnedLocationCountry->setValue("France");
  ChangeManager::applyCurrentPinnedCityToCurrentSelection();
  const auto cities = written();
  ASSERT_EQ(cities.size(), 2u);
  EXPECT_EQ(cities[0], (Pairs{"MWG:City", "Paris"}));
  EXPECT_EQ(cities[1], (Pairs{"City", "Paris"}));
  ChangeManager::applyCurrentPinnedRegionToCurrentSelection();
  written();
  ChangeManager::applyCurrentPinnedSubLocationToCurrentSelection();
  written();
  ChangeManager::applyCurrentPinnedCountryToCurrentSelection();
  const auto lists = written();
  ASSERT_EQ(lists.size(), 8u);
  EXPECT_EQ(lists[2], (Pairs{"MWG:State", "Île-de-France"}));
  EXPECT_EQ(lists[5], (Pairs{"Sub-location", "Louvre"}));
  EXPECT_EQ(lists[6], (Pairs{"MWG:Country", "France"}));
  EXPECT_EQ(shownValues, (std::vector<std::string>{"1 Paris", "2 Île-de-France", "0 Louvre", "3 France"}));
}

TEST_F(ChangeManagerTest, PinnedEditsWaitingForABatchMergeCityFirst) {
  const auto other = file("other.jpg");
  const auto target = file("target.jpg");
  select({other});
  // Holding the writer keeps the coordinate write open. The pinned edits made meanwhile have to
  // wait for the next batch.
  writer.hold();
  ChangeManager::applyGPSCoordinates("1", "2");
  // Waits until the engine is inside the held write, so the edits below cannot join that batch.
  writer.waitForCalls(1);
  select({target});
  model->pinnedLocationCity->setValue("Bern");
  model->pinnedLocationCountry->setValue("Schweiz");
  ChangeManager::applyCurrentPinnedCityToCurrentSelection();
  ChangeManager::applyCurrentPinnedCountryToCurrentSelection();
  main->drain();
  writer.release();
  const auto lists = written();
  ASSERT_EQ(lists.size(), 2u);
  // The two edits waiting for the same batch on the same file merge into one list, with City
  // before Country even though both were queued separately.
  EXPECT_EQ(lists[1], (Pairs{"City", "Bern", "Country", "Schweiz"}));
}

// The written files are read again everywhere by assigning the selection to itself; the files of
// one burst of writes share the assignment.
TEST_F(ChangeManagerTest, WrittenFilesReassignTheSelection) {
  select({file("a.jpg"), file("b.jpg")});
  // Listeners stay for the model's life, which outlasts this body.
  const auto assignments = std::make_shared<int>(0);
  // A cold listener hears only later assignments, so the counter counts just the reassignments the
  // writes cause.
  model->selectedNodes->addColdListener([assignments](const auto&) { ++*assignments; });
  ChangeManager::applyCurrentPinnedGPSToCurrentSelection();  // empty pinned texts: nothing
  model->pinnedLatitudeString->setValue("10");
  model->pinnedLongitudeString->setValue("20");
  ChangeManager::applyCurrentPinnedGPSToCurrentSelection();
  EXPECT_EQ(written().size(), 2u);
  // The two files written in one burst share a single reassignment of the selection.
  ASSERT_TRUE(main->runUntil([&] { return *assignments > 0; }, 10));
  main->drain();
  EXPECT_EQ(*assignments, 1);
  ChangeManager::applyGPSToCurrentSelection();
  EXPECT_EQ(shownCoordinates, "+1.500000 -2.250000");
}

// Location names become MWG names (Sub-location becomes MWG:Location and Province-State becomes
// MWG:State), and GPS keys pass through unchanged. A key with no value after it is dropped, so
// {"City"} alone gives an empty list.
TEST(ChangeManagerMapping, RemappedToMWG) {
  EXPECT_EQ(ChangeManager::remappedToMWG({"City", "A", "GPSLatitude#", "1", "Country"}),
            (Pairs{"MWG:City", "A", "GPSLatitude#", "1"}));
  EXPECT_EQ(ChangeManager::remappedToMWG({"Sub-location", "x", "Province-State", "y"}),
            (Pairs{"MWG:Location", "x", "MWG:State", "y"}));
  EXPECT_TRUE(ChangeManager::remappedToMWG({"City"}).empty());
}
