#include "filelist/OutputEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/FileNode.h"
#include "catalogue/MetadataStorage.h"
#include "filelist/ReSortFlatFileListOperation.h"
#include "filelist/ScannerOperation.h"
#include "filelist/SourceListData.h"
#include "location/DataModel.h"
#include "readers/DataCoordinator.h"
#include "readers/RetrievalOperation.h"
#include "OutputEngineTesting.h"
#include "platform/core/UserDefaults.h"

using namespace pellora;
using namespace pellora::testing;

TEST_F(OutputEngineTest, WithNoSourcesTheFirstScanGivesAnEmptyListRenderedAndShownOnce) {
  engine->startListening(model);
  settle();
  ASSERT_EQ(shown.size(), 1u);
  ASSERT_TRUE(shown[0]);
  EXPECT_TRUE(shown[0]->files.empty());
  EXPECT_EQ(log->renderings(), 1u);
  EXPECT_EQ(engine->currentOutputString(), "files: 0");
  EXPECT_EQ(engine->currentFileCount(), 0);
}

TEST_F(OutputEngineTest, WithoutAModelNothingStarts) {
  engine->startListening(nullptr);
  setSources({files.path().string()});
  main->drain();
  EXPECT_EQ(engine->createOutputEngineViewModel().activeStage, OutputOperationTypeEnum::ready);
  EXPECT_FALSE(engine->flatFileList());
}

TEST_F(OutputEngineTest, ASortChangeBeforeTheFirstListDoesNothingAndAfterItReSortsWithoutRescanning) {
  makeFiles({"a10.jpg", "a9.jpg", "b.jpg"});
  setSources({files.path().string()});
  model->firstSortMode->setValue(SortMode::nameAndSequenceDescending);  // not listening yet
  engine->startListening(model);
  settle();
  const auto scanned = engine->flatFileList();
  EXPECT_EQ(namesOf(scanned), (std::vector<std::string>{"b.jpg", "a10.jpg", "a9.jpg"}));

  model->firstSortMode->setValue(SortMode::nameAndSequenceAscending);
  settle();
  const auto resorted = engine->flatFileList();
  EXPECT_EQ(namesOf(resorted), (std::vector<std::string>{"a9.jpg", "a10.jpg", "b.jpg"}));
  EXPECT_EQ(namesOf(scanned), (std::vector<std::string>{"b.jpg", "a10.jpg", "a9.jpg"})) << "the old list is unchanged";
  for (const auto& node : resorted->files) {
    EXPECT_NE(std::find(scanned->files.begin(), scanned->files.end(), node), scanned->files.end()) << "same nodes: no rescan";
  }
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(log->renderings(), 2u);
  EXPECT_EQ(log->snapshots.back().firstSortMode, SortMode::nameAndSequenceAscending);
}

TEST_F(OutputEngineTest, TheStepperModeChoosesTheFirstSortOrder) {
  engine->startListening(model);
  settle();
  const std::pair<StepperMode, SortMode> cases[] = {{StepperMode::city, SortMode::cityAscending},
                                                    {StepperMode::country, SortMode::countryAscending},
                                                    {StepperMode::province, SortMode::provinceAscending},
                                                    {StepperMode::sublocation, SortMode::subLocationAscending},
                                                    {StepperMode::inactive, SortMode::nameAndSequenceAscending}};
  for (const auto& [stepper, sort] : cases) {
    const size_t before = shown.size();
    model->stepperMode->setValue(stepper);
    EXPECT_EQ(model->firstSortMode->value(), sort);
    settle();
    EXPECT_EQ(shown.size(), before + 1) << "one re-sort, one refresh";
  }
}

TEST_F(OutputEngineTest, AnOptionChangeRendersFromItsOwnSnapshotAndEncodingModeLaunchesNothing) {
  makeFiles({"a.jpg"});
  setSources({files.path().string()});
  engine->startListening(model);
  settle();
  log->allow(0);  // renderings now wait, so the later changes happen while they are queued
  model->boolValuesMode->setValue(2);
  waitForRunningRendering();
  model->quoteStrings->setValue(false);
  model->encodingMode->setValue(3);
  store().set("outputFormat", DefaultsValue(1));
  log->allow(std::numeric_limits<std::int64_t>::max());
  settle();
  ASSERT_EQ(log->renderings(), 4u);  // the scan's, and one for each of three changes
  EXPECT_EQ(log->snapshots[1].boolValuesMode, 2);
  EXPECT_TRUE(log->snapshots[1].quoteStrings) << "taken before the later change";
  EXPECT_FALSE(log->snapshots[2].quoteStrings);
  EXPECT_EQ(log->snapshots[3].outputFormat, OutputFormatIndexEnum::TSV);
  EXPECT_EQ(shown.size(), 1u) << "renderings do not refresh the tables";
}

TEST_F(OutputEngineTest, AFormatWithoutADescriptorRendersNothingAndAnUnknownStoredFormatIsCSV) {
  makeFiles({"a.jpg"});
  setSources({files.path().string()});
  engine->startListening(model);
  settle();
  store().set("outputFormat", DefaultsValue(5));  // JSON: no descriptor here
  settle();
  EXPECT_EQ(log->renderings(), 1u);
  store().set("outputFormat", DefaultsValue(9));
  settle();
  ASSERT_EQ(log->renderings(), 2u);
  EXPECT_EQ(log->snapshots.back().outputFormat, OutputFormatIndexEnum::CSV);
}

TEST_F(OutputEngineTest, AColumnChangeRefreshesTheTablesAndRendersOnlyWhenThereIsAList) {
  // A rendering holds the worker, so the first scan waits behind it and there is no list yet.
  log->allow(0);
  auto oneFile = std::make_shared<FlatFileList>();
  oneFile->files.push_back(FileNode::make("a.jpg", (files / "a.jpg").string(), ""));
  engine->launchOutputOperation(model->createSnapshot(), oneFile);
  waitForRunningRendering();
  engine->startListening(model);
  store().set("Columns", DefaultsValue(std::vector<std::string>{"name", "tags"}));
  main->drain();
  EXPECT_EQ(log->renderings(), 1u) << "no list: nothing rendered";
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_FALSE(shown[0]);
  log->allow(std::numeric_limits<std::int64_t>::max());
  settle();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(log->renderings(), 2u) << "the scan's own rendering";

  store().set("Columns", DefaultsValue(std::vector<std::string>{"name"}));
  settle();
  EXPECT_EQ(shown.size(), 3u);
  ASSERT_EQ(log->renderings(), 3u);
  EXPECT_EQ(log->snapshots.back().columnList, (std::vector<std::string>{"name"}));
}

TEST_F(OutputEngineTest, ANewSourceCancelsQueuedWorkAndOnlyTheNewListIsShown) {
  makeFiles({"a.jpg"}, "first");
  const auto second = makeFiles({"b.jpg", "c.jpg"}, "second");
  setSources({(files / "first").string()});
  engine->startListening(model);
  settle();
  const size_t shownBefore = shown.size();

  log->allow(0);
  model->boolValuesMode->setValue(1);  // a rendering that starts and holds the worker
  waitForRunningRendering();
  model->firstSortMode->setValue(SortMode::nameDescending);  // a re-sort, queued
  model->nullValuesMode->setValue(1);                         // a rendering, queued
  SourceListData().add({second.string()}, false);             // a scan: cancels both
  main->drain();                                               // once the turn has ended
  log->allow(std::numeric_limits<std::int64_t>::max());
  settle();

  EXPECT_EQ(namesOf(engine->flatFileList()), (std::vector<std::string>{"c.jpg", "b.jpg", "a.jpg"}));
  ASSERT_EQ(shown.size(), shownBefore + 1) << "the cancelled re-sort showed nothing";
  EXPECT_EQ(shown.back(), engine->flatFileList());
  ASSERT_EQ(log->renderings(), 3u) << "the first scan's, the one that had started, the new scan's";
  EXPECT_EQ(log->snapshots[2].sourceList.size(), 2u);
}

TEST_F(OutputEngineTest, AReSortOfAnOlderListDoesNotHideTheFilesOfANewerScan) {
  makeFiles({"a.jpg"}, "first");
  const auto second = makeFiles({"b.jpg"}, "second");
  setSources({(files / "first").string()});
  engine->startListening(model);
  settle();

  log->allow(0);
  model->boolValuesMode->setValue(1);
  waitForRunningRendering();
  SourceListData().add({second.string()}, false);            // a scan, queued
  main->drain();                                              // once the turn has ended
  model->firstSortMode->setValue(SortMode::nameDescending);  // a re-sort of the list before that scan
  log->allow(std::numeric_limits<std::int64_t>::max());
  settle();

  EXPECT_EQ(namesOf(engine->flatFileList()), (std::vector<std::string>{"b.jpg", "a.jpg"}))
      << "the new file stays, in the re-sort's order";
  EXPECT_EQ(shown.back(), engine->flatFileList());
}

TEST_F(OutputEngineTest, AScanningSwitchRescansToAnEqualListAndOverlappingSourcesListAFileOnce) {
  const auto folder = makeFiles({"a.jpg", "b.jpg"}, "f");
  makeFiles({".hidden.jpg"}, "f");
  std::filesystem::create_directory(folder / "sub");
  setSources({(folder / "a.jpg").string(), folder.string() + "/", (files / "f/./sub/..").string(),
              (folder / "a.jpg").string(), (files / "missing.jpg").string()});
  engine->startListening(model);
  settle();
  const auto first = engine->flatFileList();
  EXPECT_EQ(namesOf(first), (std::vector<std::string>{"a.jpg", "b.jpg", "missing.jpg"}));
  EXPECT_EQ(engine->currentFileCount(), 3);

  model->processFiles->setValue(false);
  settle();
  const auto second = engine->flatFileList();
  EXPECT_NE(first, second) << "scanned again";
  EXPECT_EQ(namesOf(second), namesOf(first));
}

// A file of a removed source is withdrawn (its reads, marker and writes go) and its values are
// forgotten; a file still listed keeps its node's values, whichever scan made the node.
TEST_F(OutputEngineTest, TheFilesOfARemovedSourceAreWithdrawnAndForgotten) {
  const auto first = makeFiles({"a.jpg"}, "first");
  const auto second = makeFiles({"b.jpg"}, "second");
  setSources({first.string(), second.string()});
  engine->startListening(model);
  settle();
  pellora::testing::waitForQueuedReads();
  const auto both = engine->flatFileList();
  ASSERT_EQ(namesOf(both), (std::vector<std::string>{"a.jpg", "b.jpg"}));
  const auto isRead = [](const std::shared_ptr<Node>& node) {
    return MetadataStorage::shared().boolValueExistsAndIsTrue(node->absolutePath, "retrieved", MetadataSource::exifTool);
  };
  ASSERT_TRUE(isRead(both->files[0]) && isRead(both->files[1]));

  setSources({second.string()});
  settle();
  const auto one = engine->flatFileList();
  ASSERT_EQ(namesOf(one), std::vector<std::string>{"b.jpg"});
  EXPECT_TRUE(both->files[0]->isWithdrawn());
  EXPECT_FALSE(isRead(both->files[0]));
  EXPECT_FALSE(both->files[1]->isWithdrawn() || one->files[0]->isWithdrawn());
  EXPECT_TRUE(isRead(one->files[0]));

  setSources({});
  settle();
  EXPECT_TRUE(both->files[1]->isWithdrawn() && one->files[0]->isWithdrawn());
  EXPECT_FALSE(isRead(one->files[0]));
}

TEST_F(OutputEngineTest, ProgressMovesWhileARenderingRunsAndEndsReady) {
  makeFiles({"a.jpg", "b.jpg", "c.jpg"});
  setSources({files.path().string()});
  engine->startListening(model);
  settle();
  log->allow(1);
  model->boolValuesMode->setValue(3);
  auto progressIs = [&](std::int64_t done) {
    return main->runUntil([&] { return engine->createOutputEngineViewModel().currentItemProcessing == done; }, 20);
  };
  ASSERT_TRUE(progressIs(1));
  auto progress = engine->createOutputEngineViewModel();
  EXPECT_EQ(progress.activeStage, OutputOperationTypeEnum::computingOutput);
  EXPECT_EQ(progress.totalItemProcessing, 3);
  EXPECT_EQ(progress.currentNumberOfItems, 3);
  EXPECT_FALSE(progress.indeterminateProgress);
  log->allow(2);
  ASSERT_TRUE(progressIs(2));
  log->allow(std::numeric_limits<std::int64_t>::max());
  settle();
  progress = engine->createOutputEngineViewModel();
  EXPECT_EQ(progress.activeStage, OutputOperationTypeEnum::ready);
  EXPECT_EQ(progress.currentItemProcessing, 0);
  EXPECT_EQ(progress.totalItemProcessing, 0);
  EXPECT_EQ(progress.currentNumberOfItems, 3);
  EXPECT_EQ(engine->currentOutputString(), "files: 3");
}

TEST_F(OutputEngineTest, TheScanAndReSortReportTheirOwnProgress) {
  makeFiles({"a.jpg", "b.jpg"}, "one");
  makeFiles({"c.jpg"}, "two");
  DataModelSnapshot snapshot;
  snapshot.sourceList = {(files / "one").string(), (files / "two").string()};
  ScannerOperation scan(*engine, snapshot);
  EXPECT_EQ(scan.type(), OutputOperationTypeEnum::scanning);
  EXPECT_EQ(scan.currentFileCount(), 0);
  EXPECT_FALSE(scan.indeterminateProgress());
  scan.start();
  EXPECT_EQ(scan.currentFileCount(), 3);
  EXPECT_EQ(scan.totalFileCount(), 3);
  EXPECT_TRUE(scan.indeterminateProgress()) << "sorting, from the first source's end on";
  ASSERT_TRUE(scan.flatFileList);

  ReSortFlatFileListOperation resort(*engine, scan.flatFileList, snapshot);
  EXPECT_EQ(resort.type(), OutputOperationTypeEnum::resorting);
  EXPECT_EQ(resort.currentFileCount(), 0);
  EXPECT_EQ(resort.totalFileCount(), 3);
  EXPECT_TRUE(resort.indeterminateProgress());

  ScannerOperation cancelled(*engine, snapshot);
  cancelled.cancel();
  cancelled.start();
  EXPECT_FALSE(cancelled.flatFileList);
  EXPECT_EQ(cancelled.currentFileCount(), 0);
}

namespace {
// A format whose renderings are asked for while the engine's last owner lets it go: asked during a
// hand-over, it holds that hand-over until the engine's last reference is gone. It notes whether a
// rendering of it ran after the engine had begun freeing its members (the formats go first).
struct LateRenderingState {
  std::atomic<bool> asked{false};
  std::atomic<bool> formatFreed{false};
  std::atomic<bool> ranAfterFree{false};
};

class LateRendering : public OutputFormatOperation {
 public:
  LateRendering(std::shared_ptr<LateRenderingState> state, OutputEngine& engine) : state(std::move(state)), engine(engine) {}
  void main() override {
    if (isCancelled()) return;
    if (state->formatFreed) state->ranAfterFree = true;
    engine.outputOperationFinished(*this);
  }
  std::int64_t currentFileCount() const override { return 0; }
  std::int64_t totalFileCount() const override { return 1; }
  OutputOperationTypeEnum type() const override { return OutputOperationTypeEnum::computingOutput; }
  bool indeterminateProgress() const override { return false; }
  std::shared_ptr<const std::string> outputString() const override {
    return std::make_shared<const std::string>(64, 'x');  // a text on the heap
  }

 private:
  std::shared_ptr<LateRenderingState> state;
  OutputEngine& engine;
};

class FormatAskedWhileTheEngineGoes : public OutputFormatType {
 public:
  explicit FormatAskedWhileTheEngineGoes(std::shared_ptr<LateRenderingState> state) : state(std::move(state)) {}
  ~FormatAskedWhileTheEngineGoes() override { state->formatFreed = true; }
  std::shared_ptr<OutputFormatOperation> getOutputOperation(const DataModelSnapshot&, OutputEngine& engine,
                                                            std::shared_ptr<const FlatFileList>) const override {
    const std::weak_ptr<OutputEngine> weakEngine = engine.weak_from_this();
    state->asked = true;
    while (!weakEngine.expired()) std::this_thread::yield();
    return std::make_shared<LateRendering>(state, engine);
  }

 private:
  std::shared_ptr<LateRenderingState> state;
};
}  // namespace

TEST_F(OutputEngineTest, AnEngineFreedDuringAHandOverRunsNoRenderingOfItAfterwards) {
  makeFiles({"a.jpg"});
  setSources({files.path().string()});
  const auto state = std::make_shared<LateRenderingState>();
  auto goingEngine =
      OutputEngine::make({{OutputFormatIndexEnum::CSV, std::make_shared<FormatAskedWhileTheEngineGoes>(state)}});
  goingEngine->setPreviewTableUpdater([](const auto&) {});
  goingEngine->startListening(model);
  ASSERT_TRUE(main->runUntil([&] { return state->asked.load(); }, 20));  // the scan's hand-over is under way
  std::thread freeing([&] { goingEngine.reset(); });
  freeing.join();
  EXPECT_TRUE(state->formatFreed);
  EXPECT_FALSE(state->ranAfterFree) << "a rendering reported into an engine already freed";
}

namespace {
// Whether the list holds a file of that folder.
bool holdsFileIn(const std::shared_ptr<const FlatFileList>& list, const std::filesystem::path& folder) {
  return list && std::any_of(list->files.begin(), list->files.end(), [&](const std::shared_ptr<Node>& node) {
           return node->absolutePath.starts_with(folder.string() + "/");
         });
}
}  // namespace

// The files of a removed source are withdrawn when the list changes, while the worker is still
// busy and long before the remaining sources have been scanned again; the tables see them go.
TEST_F(OutputEngineTest, TheFilesOfARemovedSourceAreWithdrawnAtTheChange) {
  const auto first = makeFiles({"a.jpg"}, "first");
  const auto second = makeFiles({"b.jpg"}, "second");
  setSources({first.string(), second.string()});
  engine->startListening(model);
  settle();
  const auto both = engine->flatFileList();
  ASSERT_EQ(namesOf(both), (std::vector<std::string>{"a.jpg", "b.jpg"}));

  log->allow(0);
  model->boolValuesMode->setValue(1);  // a rendering holds the worker: no scan can run
  waitForRunningRendering();
  setSources({second.string()});
  main->drain();  // the withdrawal waits for the main queue's turn to end
  EXPECT_TRUE(both->files[0]->isWithdrawn());
  EXPECT_FALSE(both->files[1]->isWithdrawn());
  EXPECT_EQ(namesOf(engine->flatFileList()), std::vector<std::string>{"b.jpg"});
  EXPECT_EQ(namesOf(shown.back()), std::vector<std::string>{"b.jpg"});

  // Emptied and filled again in one turn, as Reload does: the files stay listed until the rescan.
  setSources({});
  // Whatever the emptied list set going has reached the list once the serial queue has run it.
  ASSERT_EQ(namesOf(engine->flatFileList()), std::vector<std::string>{"b.jpg"}) << "the emptied list was scanned";
  EXPECT_FALSE(both->files[1]->isWithdrawn());
  setSources({second.string()});
  main->drain();
  EXPECT_FALSE(both->files[1]->isWithdrawn());
  EXPECT_EQ(namesOf(engine->flatFileList()), std::vector<std::string>{"b.jpg"});
  EXPECT_EQ(namesOf(shown.back()), std::vector<std::string>{"b.jpg"});

  // Added again: new nodes, listed and read; the old ones stay withdrawn.
  setSources({second.string(), first.string()});
  log->allow(std::numeric_limits<std::int64_t>::max());
  settle();
  const auto again = engine->flatFileList();
  ASSERT_EQ(namesOf(again), (std::vector<std::string>{"a.jpg", "b.jpg"}));
  EXPECT_NE(again->files[0], both->files[0]);
  EXPECT_FALSE(again->files[0]->isWithdrawn());
  EXPECT_TRUE(both->files[0]->isWithdrawn());
}

// A scan cancelled part-way hands in the nodes it made: they belong to no list, and the files of a
// source removed meanwhile are withdrawn at once (their queued reads then read nothing), not when a
// later list becomes current.
TEST_F(OutputEngineTest, TheNodesOfACancelledScanAreWithdrawnWithTheirSource) {
  const auto large = files / "large";
  std::filesystem::create_directories(large);
  for (int i = 0; i < 10000; ++i) std::ofstream(large / ("f" + std::to_string(i) + ".txt")) << i;
  const auto small = makeFiles({"s.jpg"}, "small");
  setSources({small.string()});
  engine->startListening(model);
  settle();
  const auto listed = engine->flatFileList();

  // What a scan of `large` hands in when it is cancelled, the source having left the list meanwhile.
  std::vector<std::shared_ptr<Node>> made;
  for (const char* name : {"f1.txt", "f2.txt"}) made.push_back(FileNode::make(name, (large / name).string(), ""));
  engine->scanOperationCancelled(made);
  EXPECT_EQ(namesOf(engine->flatFileList()), namesOf(listed)) << "no list holds them";  // the serial queue has run
  EXPECT_TRUE(made[0]->isWithdrawn() && made[1]->isWithdrawn());

  // A real scan of `large`, cancelled part-way by the change of the sources.
  pellora::testing::QueueHold hold;  // the reads queued for the scanned nodes wait behind it
  setSources({large.string()});
  main->drain();
  ASSERT_TRUE(main->runUntil([&] { return engine->createOutputEngineViewModel().currentItemProcessing > 0; }, 20));
  setSources({small.string()});  // cancels the scan under way
  settle();
  ASSERT_EQ(namesOf(engine->flatFileList()), std::vector<std::string>{"s.jpg"});
  for (const auto& list : shown) ASSERT_FALSE(holdsFileIn(list, large)) << "the large scan was not cancelled";
  std::vector<std::shared_ptr<Node>> queued;
  for (const auto& operation : DataCoordinator::shared().queue().operations()) {
    const auto read = std::dynamic_pointer_cast<RetrievalOperation>(operation);
    if (read && read->node->absolutePath.starts_with(large.string() + "/")) queued.push_back(read->node);
  }
  ASSERT_FALSE(queued.empty());
  EXPECT_TRUE(std::all_of(queued.begin(), queued.end(), [](const auto& node) { return node->isWithdrawn(); }))
      << std::count_if(queued.begin(), queued.end(), [](const auto& node) { return !node->isWithdrawn(); }) << " of "
      << queued.size() << " still listed";
}


// An order chosen while the first scan is queued is the list's: its re-sort, launched with no list
// yet, sorts the scan's list once it starts.
TEST_F(OutputEngineTest, AnOrderChosenBeforeTheFirstListSortsTheScansList) {
  makeFiles({"a.jpg", "b.jpg", "c.jpg"});
  log->allow(0);  // a rendering holds the worker: the first scan waits behind it
  auto oneFile = std::make_shared<FlatFileList>();
  oneFile->files.push_back(FileNode::make("x.jpg", (files / "x.jpg").string(), ""));
  engine->launchOutputOperation(model->createSnapshot(), oneFile);
  waitForRunningRendering();
  setSources({files.path().string()});
  engine->startListening(model);  // the scan, in the name order
  model->firstSortMode->setValue(SortMode::nameDescending);
  log->allow(std::numeric_limits<std::int64_t>::max());
  settle();
  EXPECT_EQ(namesOf(engine->flatFileList()), (std::vector<std::string>{"c.jpg", "b.jpg", "a.jpg"}));
  EXPECT_EQ(namesOf(shown.back()), namesOf(engine->flatFileList()));
}

// Many sources in one folder are told apart by its listing: a folder among them is walked (also
// through a link), a file and a missing path are one node each.
TEST_F(OutputEngineTest, AScanOfManySourcesInOneFolderWalksTheFoldersAmongThem) {
  std::vector<std::string> names;
  for (int i = 0; i < 100; ++i) names.push_back("IMG_" + std::to_string(1000 + i) + ".jpg");
  const auto folder = makeFiles(names, "many");
  makeFiles({"inside.jpg"}, "many/sub");
  makeFiles({"linked.jpg"}, "elsewhere");
  std::filesystem::create_directory_symlink(files / "elsewhere", folder / "link");
  DataModelSnapshot snapshot;
  for (const auto& name : names) snapshot.sourceList.push_back((folder / name).string());
  for (const char* name : {"sub", "link", "missing.jpg"}) snapshot.sourceList.push_back((folder / name).string());
  ScannerOperation scan(*engine, snapshot);
  scan.start();
  ASSERT_TRUE(scan.flatFileList);
  auto expected = names;
  expected.insert(expected.end(), {"inside.jpg", "linked.jpg", "missing.jpg"});
  EXPECT_EQ(namesOf(scan.flatFileList), expected);
}
