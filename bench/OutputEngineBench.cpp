// From a change of the sources to the sorted list in the item tables: 10,000 files in 100 folders,
// sorted by file modification date (so every file's date is read), through the file-list engine,
// beside find(1) listing the same tree with stat(1) reading each file's date. Best of three runs
// each after a warm-up. The last line is ratio=<ours / find+stat>; the goal is at most 1.5 on a quiet machine.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "catalogue/MetadataStorage.h"
#include "filelist/OutputEngine.h"
#include "filelist/SourceListData.h"
#include "location/DataModel.h"
#include "platform/core/Process.h"
#include "platform/core/PumpedMainExecutor.h"
#include "platform/core/UserDefaults.h"

using namespace pellora;

namespace {
constexpr int folderCount = 100;
constexpr int filesPerFolder = 100;
constexpr size_t fileCount = folderCount * filesPerFolder;
constexpr int runs = 3;

using bench::fail;

struct EngineRun {
  std::shared_ptr<platform::PumpedMainExecutor> main = platform::PumpedMainExecutor::install();
  std::shared_ptr<DataModel> model = std::make_shared<DataModel>();
  std::shared_ptr<OutputEngine> engine = OutputEngine::make();
  std::shared_ptr<const FlatFileList> shown;

  EngineRun() {
    engine->setPreviewTableUpdater([this](const std::shared_ptr<const FlatFileList>& list) { shown = list; });
    model->firstSortMode->setValue(SortMode::fileModificationDateAscending);
    engine->startListening(model);
    if (!main->runUntil([&] { return engine->isIdle(); }, 60)) fail("the first scan did not end");
    main->drain();
  }

  double scan(const std::string& root) {
    bench::ReadsHeld held;  // the ExifTool reads each node queues are not part of this
    MetadataStorage::shared().clear();
    shown.reset();
    return bench::secondsTaken([&] {
      platform::UserDefaults::standard().set(SourceListData::storageKey, platform::DefaultsValue(std::vector{root}));
      if (!main->runUntil([&] { return shown && shown->files.size() == fileCount; }, 120)) fail("no list of all files");
    });
  }
};

double findAndStat(const std::string& root) {
  return bench::secondsTaken([&] {
    auto run = platform::Process::launch(
        {"sh",
         {"-c", "find \"$1\" -type f -print0 | xargs -0 stat -c '%n %Y' | sort -k2 -n | wc -l", "sh", root},
         {},
         {},
         false,
         platform::Process::Output::pipe});
    if (!run) fail("find could not be started");
    const auto counted = run->readOutputToEnd();
    run->waitUntilExit();
    if (std::stoul(counted) != fileCount) fail("find and stat did not list every file");
  });
}
}  // namespace

int main() {
  // The settings of this run stay out of the user's own.
  bench::useOwnDefaults("pellora-engine-bench-defaults");
  const std::string root = bench::makeDayFolderTree("engine-bench", folderCount, filesPerFolder);
  double ours = std::numeric_limits<double>::infinity();
  double theirs = std::numeric_limits<double>::infinity();
  {
    EngineRun engine;
    engine.scan(root);  // warms the file system's caches
    findAndStat(root);
    for (int run = 0; run < runs; ++run) ours = std::min(ours, engine.scan(root));
    for (int run = 0; run < runs; ++run) theirs = std::min(theirs, findAndStat(root));
  }
  std::filesystem::remove_all(root);
  std::printf("files=%zu folders=%d, sorted by modification date\n", fileCount, folderCount);
  std::printf("OutputEngine, sources changed to sorted list shown: %.1f ms\n", ours * 1e3);
  std::printf("find | xargs stat | sort: %.1f ms\n", theirs * 1e3);
  std::printf("ratio=%.2f\n", ours / theirs);
}
