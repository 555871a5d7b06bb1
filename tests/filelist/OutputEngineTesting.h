#pragma once
// What the file-list engine's tests share: standard defaults in a temporary folder, renderings that
// record what they were given and can be held file by file, and fixtures of an engine over real
// files, one of them with reads held so that work waiting for them stays open.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <atomic>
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
#include "filelist/OutputEngine.h"
#include "location/DataModel.h"
#include "platform/core/UserDefaults.h"

namespace pellora::testing {
using platform::DefaultsValue;
using platform::UserDefaults;

// This program's standard defaults live in a temporary folder, removed at exit after their last save.
inline std::filesystem::path defaultsFolder;
inline const bool defaultsInTemporaryFolder = [] {
  std::string pattern = (std::filesystem::temp_directory_path() / "pellora-engine-XXXXXX").string();
  defaultsFolder = ::mkdtemp(pattern.data());
  std::atexit([] { std::filesystem::remove_all(defaultsFolder); });
  ::setenv("PELLORA_DEFAULTS", (defaultsFolder / "defaults.json").c_str(), 1);
  return true;
}();

inline UserDefaults& store() { return UserDefaults::standard(); }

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

// The names of the list's files; a broken list's missing node reads "(no node)".
inline std::vector<std::string> namesOf(const std::shared_ptr<const FlatFileList>& list) {
  std::vector<std::string> names;
  if (list) {
    for (const auto& node : list->files) names.push_back(node ? node->name : "(no node)");
  }
  return names;
}

inline const char* const settingKeys[] = {"Sources", "Columns", "outputFormat", "boolValuesMode", "quoteStrings", "encodingMode",
                                   "processFiles"};

class OutputEngineTest : public NodeTestBase {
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

  TempDir files;
  std::shared_ptr<RenderLog> log = std::make_shared<RenderLog>();
  std::shared_ptr<DataModel> model;
  std::shared_ptr<OutputEngine> engine;
  std::vector<std::shared_ptr<const FlatFileList>> shown;
};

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
  // Ends the engine on another thread as Quit does. The reads are let through, one at a time, only
  // once the end has cancelled the work waiting for them: a read the work makes after that is its
  // own doing, never the luck of which thread ran first.
  void endEngineLettingReadsThroughOneByOne() {
    const auto waiting = engine->operations();
    ASSERT_FALSE(waiting.empty());
    std::atomic<bool> ended{false};
    std::thread ending([&] {
      engine.reset();
      ended = true;
    });
    const bool cancelled = main->runUntil(
        [&] { return std::all_of(waiting.begin(), waiting.end(), [](const auto& work) { return work->isCancelled(); }); },
        60);
    int allowed = 0;
    const auto letTheWaitingReadThrough = [&] {
      if (gate.reached() > allowed) gate.allow(allowed = gate.reached());
      return ended.load();
    };
    const bool endedInTime = cancelled && main->runUntil(letTheWaitingReadThrough, 60);
    gate.allow(std::numeric_limits<int>::max());  // a test that fails here fails, and does not hang
    ending.join();
    ASSERT_TRUE(cancelled) << "the engine's end left its work to run";
    ASSERT_TRUE(endedInTime);
  }

  std::filesystem::path first, second;
  QueueHold hold;  // the readers' own queue reads none of the files: the sorts do
  ReadGate gate;
};

}  // namespace pellora::testing
