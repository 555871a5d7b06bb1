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

#include "../catalogue/NodeTesting.h"
#include "../core/TempDir.h"
#include "catalogue/FileNode.h"
#include "catalogue/MetadataStorage.h"
#include "filelist/ReSortFlatFileListOperation.h"
#include "filelist/ScannerOperation.h"
#include "filelist/SourceListData.h"
#include "location/DataModel.h"
#include "readers/DataCoordinator.h"
#include "readers/RetrievalOperation.h"
#include "platform/core/UserDefaults.h"

using namespace pellora;
using platform::DefaultsValue;
using platform::UserDefaults;

namespace {
// This program's standard defaults live in a temporary folder, removed at exit after their last save.
std::filesystem::path defaultsFolder;
const bool defaultsInTemporaryFolder = [] {
  std::string pattern = (std::filesystem::temp_directory_path() / "pellora-engine-XXXXXX").string();
  defaultsFolder = ::mkdtemp(pattern.data());
  std::atexit([] { std::filesystem::remove_all(defaultsFolder); });
  ::setenv("PELLORA_DEFAULTS", (defaultsFolder / "defaults.json").c_str(), 1);
  return true;
}();

UserDefaults& store() { return UserDefaults::standard(); }

// What the renderings saw, with a gate that holds them while they run.
struct RenderLog {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<DataModelSnapshot> snapshots;
  std::vector<std::shared_ptr<const FlatFileList>> lists;
  int running = 0;
  // How many files a rendering may pass; they wait at the next one.
  std::int64_t allowedFiles = std::numeric_limits<std::int64_t>::max();

  void allow(std::int64_t files) {
    std::lock_guard lock(mutex);
    allowedFiles = files;
    changed.notify_all();
  }
  size_t renderings() {
    std::lock_guard lock(mutex);
    return snapshots.size();
  }
};

class RecordingRendering : public OutputFormatOperation {
 public:
  RecordingRendering(std::shared_ptr<RenderLog> log, DataModelSnapshot snapshot, OutputEngine& engine,
                     std::shared_ptr<const FlatFileList> list)
      : log(std::move(log)), snapshot(std::move(snapshot)), engine(engine), list(std::move(list)) {}

  void main() override {
    if (isCancelled()) return;
    {
      std::unique_lock lock(log->mutex);
      log->snapshots.push_back(snapshot);
      log->lists.push_back(list);
      ++log->running;
      for (std::int64_t file = 0; file < totalFileCount(); ++file) {
        log->changed.wait(lock, [&] { return log->allowedFiles > file; });
        written = file + 1;
      }
      --log->running;
    }
    engine.outputOperationFinished(*this);
  }
  std::int64_t currentFileCount() const override { return written; }
  std::int64_t totalFileCount() const override { return static_cast<std::int64_t>(list->files.size()); }
  OutputOperationTypeEnum type() const override { return OutputOperationTypeEnum::computingOutput; }
  bool indeterminateProgress() const override { return false; }
  std::shared_ptr<const std::string> outputString() const override {
    return std::make_shared<const std::string>("files: " + std::to_string(written));
  }

 private:
  std::shared_ptr<RenderLog> log;
  DataModelSnapshot snapshot;
  OutputEngine& engine;
  std::shared_ptr<const FlatFileList> list;
  std::atomic<std::int64_t> written{0};
};

class RecordingFormat : public OutputFormatType {
 public:
  explicit RecordingFormat(std::shared_ptr<RenderLog> log) : log(std::move(log)) {}
  std::shared_ptr<OutputFormatOperation> getOutputOperation(const DataModelSnapshot& snapshot, OutputEngine& engine,
                                                            std::shared_ptr<const FlatFileList> list) const override {
    return std::make_shared<RecordingRendering>(log, snapshot, engine, std::move(list));
  }

 private:
  std::shared_ptr<RenderLog> log;
};

std::vector<std::string> namesOf(const std::shared_ptr<const FlatFileList>& list) {
  std::vector<std::string> names;
  if (list) {
    for (const auto& node : list->files) names.push_back(node->name);
  }
  return names;
}

const char* const settingKeys[] = {"Sources", "Columns", "outputFormat", "boolValuesMode", "quoteStrings", "encodingMode",
                                   "processFiles"};

class OutputEngineTest : public pellora::testing::NodeTestBase {
 protected:
  void SetUp() override {
    NodeTestBase::SetUp();
    for (const char* key : settingKeys) store().remove(key);
    model = std::make_shared<DataModel>();
    engine = OutputEngine::make({{OutputFormatIndexEnum::CSV, std::make_shared<RecordingFormat>(log)},
                                 {OutputFormatIndexEnum::TSV, std::make_shared<RecordingFormat>(log)}});
    engine->setPreviewTableUpdater([this](const std::shared_ptr<const FlatFileList>& list) { shown.push_back(list); });
  }
  void TearDown() override {
    log->allow(std::numeric_limits<std::int64_t>::max());
    engine.reset();
    NodeTestBase::TearDown();
  }

  // Waits until no operation is queued or running and the main queue has nothing left to do.
  void settle() {
    ASSERT_TRUE(main->runUntil([&] { return engine->isIdle(); }, 20));
    main->drain();
  }
  void waitForRunningRendering() {
    ASSERT_TRUE(main->runUntil(
        [&] {
          std::lock_guard lock(log->mutex);
          return log->running == 1;
        },
        20));
  }
  std::filesystem::path makeFiles(const std::vector<std::string>& names, const std::string& folder = "") {
    const auto where = folder.empty() ? files.path() : files / folder;
    std::filesystem::create_directories(where);
    for (const auto& name : names) std::ofstream(where / name) << name;
    return where;
  }
  void setSources(const std::vector<std::string>& paths) { store().set("Sources", DefaultsValue(paths)); }

  pellora::testing::TempDir files;
  std::shared_ptr<RenderLog> log = std::make_shared<RenderLog>();
  std::shared_ptr<DataModel> model;
  std::shared_ptr<OutputEngine> engine;
  std::vector<std::shared_ptr<const FlatFileList>> shown;
};
}  // namespace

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

namespace {
// Four photos in two folders, one city: in the city order the second order decides.
class WaitingSortTest : public OutputEngineTest {
 protected:
  // The engine goes in the base's TearDown, after the sort's reads are let through.
  void TearDown() override {
    gate.allow(std::numeric_limits<int>::max());
    hold.release();
    OutputEngineTest::TearDown();
  }
  std::filesystem::path photos(const std::vector<std::string>& names, const std::string& folder) {
    const auto where = files / folder;
    std::filesystem::create_directories(where);
    for (const auto& name : names) {
      std::filesystem::copy_file(std::string(PELLORA_TEST_FIXTURES) + "/location_complete.jpg", where / name);
    }
    return where;
  }
  // Both folders listed in the city order: the files are shown as walked while the sort waits at its
  // first read, which the gate holds.
  void startSortWaitingForReads() {
    first = photos({"a.jpg", "b.jpg", "c.jpg"}, "first");
    second = photos({"d.jpg"}, "second");
    model->firstSortMode->setValue(SortMode::cityAscending);
    model->secondSortMode->setValue(SortMode::nameDescending);
    setSources({first.string(), second.string()});
    engine->startListening(model);
    ASSERT_TRUE(main->runUntil([&] { return gate.reached() == 1 && shownCount() == 4; }, 60)) << shownCount();
    EXPECT_EQ(engine->createOutputEngineViewModel().activeStage, OutputOperationTypeEnum::resorting);
    EXPECT_EQ(engine->currentFileCount(), 4);
  }
  size_t shownCount() const { return !shown.empty() && shown.back() ? shown.back()->files.size() : 0; }

  std::filesystem::path first, second;
  pellora::testing::QueueHold hold;  // the readers' own queue reads none of the files: the sorts do
  pellora::testing::ReadGate gate;
};
}  // namespace

// Every source's files are listed while the sort waits, and stay listed when the columns change; a
// folder added meanwhile is listed before the running sort has read its files.
TEST_F(WaitingSortTest, EveryListedFileStaysListedWhileALocationSortWaitsForItsReads) {
  ASSERT_NO_FATAL_FAILURE(startSortWaitingForReads());
  store().set("Columns", DefaultsValue(std::vector<std::string>{"name", "City"}));
  main->drain();
  EXPECT_EQ(shownCount(), 4u) << "a column change shows the list";

  const auto third = photos({"e.jpg"}, "third");
  setSources({first.string(), second.string(), third.string()});
  main->drain();
  gate.allow(1);  // the read under way ends; the sort goes no further
  ASSERT_TRUE(main->runUntil([&] { return shownCount() == 5; }, 60)) << "the added folder waits for the sort";
  ASSERT_TRUE(main->runUntil([&] { return gate.reached() == 2; }, 60)) << "the next sort waits for its reads";
  EXPECT_EQ(engine->createOutputEngineViewModel().activeStage, OutputOperationTypeEnum::resorting);

  gate.allow(std::numeric_limits<int>::max());
  settle();
  EXPECT_EQ(namesOf(engine->flatFileList()), (std::vector<std::string>{"e.jpg", "d.jpg", "c.jpg", "b.jpg", "a.jpg"}));
  EXPECT_EQ(shown.back(), engine->flatFileList());
}

// Another order is sorted without waiting for the reads the abandoned sort was waiting for.
TEST_F(WaitingSortTest, AnotherOrderAbandonsASortWaitingForItsReads) {
  ASSERT_NO_FATAL_FAILURE(startSortWaitingForReads());
  model->stepperMode->setValue(StepperMode::inactive);  // Step by Item: the name order
  gate.allow(1);
  settle();
  EXPECT_EQ(namesOf(engine->flatFileList()), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
  EXPECT_EQ(shown.back(), engine->flatFileList());
  EXPECT_EQ(gate.reached(), 1) << "the abandoned sort read on";
  ASSERT_FALSE(log->snapshots.empty());
  EXPECT_EQ(log->snapshots.back().firstSortMode, SortMode::nameAndSequenceAscending);
}

// A change of the columns renders the listed files first; the sort is made again after it.
TEST_F(WaitingSortTest, AColumnChangeIsRenderedAheadOfASortWaitingForItsReads) {
  ASSERT_NO_FATAL_FAILURE(startSortWaitingForReads());
  log->allow(0);  // renderings wait once started
  store().set("Columns", DefaultsValue(std::vector<std::string>{"name", "City"}));
  main->drain();
  gate.allow(1);
  waitForRunningRendering();
  EXPECT_EQ(gate.reached(), 1) << "the sort read on before the rendering";
  EXPECT_EQ(log->lists.back()->files.size(), 4u);
  EXPECT_EQ(log->snapshots.back().columnList, (std::vector<std::string>{"name", "City"}));

  log->allow(std::numeric_limits<std::int64_t>::max());
  gate.allow(std::numeric_limits<int>::max());
  settle();
  EXPECT_EQ(namesOf(engine->flatFileList()), (std::vector<std::string>{"d.jpg", "c.jpg", "b.jpg", "a.jpg"}));
  EXPECT_EQ(log->lists.back(), engine->flatFileList()) << "the sorted list is rendered last";
}

// Quitting ends the engine between two reads, not once every file is read.
TEST_F(WaitingSortTest, TheEnginesEndAbandonsASortWaitingForItsReads) {
  ASSERT_NO_FATAL_FAILURE(startSortWaitingForReads());
  std::atomic<bool> ended{false};
  std::thread ending([&] {
    engine.reset();
    ended = true;
  });
  // One read at a time goes through until the engine has ended: its end may come after the next one.
  int allowed = 0;
  const bool endedInTime = main->runUntil(
      [&] {
        if (gate.reached() > allowed) gate.allow(allowed = gate.reached());
        return ended.load();
      },
      60);
  gate.allow(std::numeric_limits<int>::max());  // a test that fails here fails, and does not hang
  ending.join();
  ASSERT_TRUE(endedInTime);
  EXPECT_LT(gate.reached(), 4) << "the engine waited for every read of the sort";
}
