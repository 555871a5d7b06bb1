// 5,000 files handed over as 5,000 file sources (a file manager's "Open with" on a selection),
// beside the same number of files handed over as their one folder: from the paths added to the
// source list to the sorted list in the item tables, through the file-list engine. Each run lists a
// new folder, so that the recovery of interrupted writes lists its folders as at a first hand-over.
// Then, with the file sources listed, a 10-file folder handed over. Best of three runs each after a
// warm-up. The last line is ratio=<file sources / one folder>; the goal is at most 1.5.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "catalogue/MetadataStorage.h"
#include "filelist/OutputEngine.h"
#include "filelist/SourceListData.h"
#include "location/DataModel.h"
#include "platform/core/PumpedMainExecutor.h"
#include "platform/core/UserDefaults.h"

using namespace pellora;

namespace {
constexpr int fileCount = 5000;
constexpr int smallFolderFiles = 10;
constexpr int runs = 3;

using bench::fail;

struct EngineRun {
  std::shared_ptr<platform::PumpedMainExecutor> main = platform::PumpedMainExecutor::install();
  std::shared_ptr<DataModel> model = std::make_shared<DataModel>();
  std::shared_ptr<OutputEngine> engine = OutputEngine::make();
  std::shared_ptr<const FlatFileList> shown;
  std::vector<std::string> folders;

  EngineRun() {
    engine->setPreviewTableUpdater([this](const std::shared_ptr<const FlatFileList>& list) { shown = list; });
    engine->startListening(model);
    settle();
  }
  ~EngineRun() {
    for (const auto& folder : folders) std::filesystem::remove_all(folder);
  }

  void settle() {
    if (!main->runUntil([&] { return engine->isIdle(); }, 120)) fail("the engine did not come to rest");
    main->drain();
  }

  // A new folder of `count` files; its path, and the paths of its files.
  std::pair<std::string, std::vector<std::string>> newFolder(int count) {
    const std::string root = bench::makeDayFolderTree("source-files-bench", 1, count);
    folders.push_back(root);
    const std::string folder = root + "/Day 000";
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return {folder, files};
  }

  // The time from the paths added to the list of `listed` files shown.
  double add(const std::vector<std::string>& paths, size_t listed) {
    bench::ReadsHeld held;  // the ExifTool reads each node queues are not part of this
    const double seconds = bench::secondsTaken([&] {
      SourceListData().add(paths, false);
      if (!main->runUntil([&] { return shown && shown->files.size() == listed; }, 300)) fail("no list of all files");
    });
    settle();
    return seconds;
  }

  void clearSources() {
    platform::UserDefaults::standard().set(SourceListData::storageKey, platform::DefaultsValue(std::vector<std::string>{}));
    settle();
    MetadataStorage::shared().clear();
  }
};

struct Figures {
  double folder = std::numeric_limits<double>::infinity();
  double files = std::numeric_limits<double>::infinity();
  double smallFolder = std::numeric_limits<double>::infinity();
};

void measure(EngineRun& engine, Figures& figures) {
  engine.clearSources();
  const auto asFolder = engine.newFolder(fileCount);
  figures.folder = std::min(figures.folder, engine.add({asFolder.first}, fileCount));
  engine.clearSources();
  const auto asFiles = engine.newFolder(fileCount);
  figures.files = std::min(figures.files, engine.add(asFiles.second, fileCount));
  const auto small = engine.newFolder(smallFolderFiles);
  figures.smallFolder = std::min(figures.smallFolder, engine.add({small.first}, fileCount + smallFolderFiles));
}
}  // namespace

int main() {
  // The settings of this run stay out of the user's own.
  bench::useOwnDefaults("pellora-source-files-bench-defaults");
  Figures figures;
  {
    EngineRun engine;
    Figures warmUp;
    measure(engine, warmUp);
    for (int run = 0; run < runs; ++run) measure(engine, figures);
  }
  std::printf("files=%d, sorted by name\n", fileCount);
  std::printf("one folder of them added, to the list shown: %.1f ms\n", figures.folder * 1e3);
  std::printf("each of them added as a source, to the list shown: %.1f ms\n", figures.files * 1e3);
  std::printf("then a folder of %d files added, to the list shown: %.1f ms\n", smallFolderFiles,
              figures.smallFolder * 1e3);
  std::printf("ratio=%.2f\n", figures.files / figures.folder);
}
