#pragma once
// Shared by the catalogue benchmarks: wall-clock timing, a tree of empty photo files to scan, and a
// hold on the data coordinator's queue so that the reads each new node queues stay queued (and are
// then dropped) instead of competing with what is measured.
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "platform/core/Process.h"
#include "readers/DataCoordinator.h"

namespace pellora::bench {

// Ends the benchmark with its reason.
[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::exit(1);
}

// The benchmark's settings go to a temporary folder of their own, away from the user's, removed
// when the benchmark ends (its name is kept where no destructor frees it before the removal runs).
// Returns the folder, for a benchmark that ends without the exit handlers.
inline std::filesystem::path useOwnDefaults(const std::string& prefix) {
  static std::string* const folder = [] {
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(*folder, ignored);
    });
    return new std::string;
  }();
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) fail("no temporary folder for the settings");
  *folder = pattern;
  ::setenv("PELLORA_DEFAULTS", (std::filesystem::path(pattern) / "defaults.json").c_str(), 1);
  return pattern;
}

// A camera-sized (24 megapixel) noisy JPEG made by ffmpeg at `path`; `seed` makes each one differ.
// Ends the benchmark when ffmpeg cannot make it.
inline void makeCameraJpeg(const std::string& path, int seed) {
  const std::string filter = "testsrc2=size=6000x4000,noise=alls=12:allf=t:all_seed=" + std::to_string(seed);
  auto ffmpeg = platform::Process::launch({"ffmpeg",
                                           {"-v", "error", "-f", "lavfi", "-i", filter, "-frames:v", "1", "-q:v", "3",
                                            "-y", path},
                                           {},
                                           {},
                                           false,
                                           platform::Process::Output::inherit});
  if (!ffmpeg || ffmpeg->waitUntilExit() != 0) {
    std::fprintf(stderr, "ffmpeg could not make %s\n", path.c_str());
    std::exit(1);
  }
}

template <class Work>
double secondsTaken(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A new temporary folder of `folderCount` day folders holding `filesPerFolder` empty files each,
// named as a camera names them; `name` tells the benchmarks' folders apart.
inline std::string makeDayFolderTree(const char* name, int folderCount, int filesPerFolder) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string("pellora-") + name + "-XXXXXX")).string();
  const std::string root = ::mkdtemp(pattern.data());
  char entry[64];
  for (int folder = 0; folder < folderCount; ++folder) {
    std::snprintf(entry, sizeof entry, "/Day %03d", folder);
    const std::string path = root + entry;
    std::filesystem::create_directory(path);
    for (int file = 0; file < filesPerFolder; ++file) {
      std::snprintf(entry, sizeof entry, "/IMG_%05d.JPG", folder * filesPerFolder + file);
      std::ofstream(path + entry);
    }
  }
  return root;
}

class ReadsHeld {
 public:
  ReadsHeld() {
    DataCoordinator::shared().queue().addOperation([this] {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return released_; });
    });
  }
  // Lets the reads queued meanwhile run.
  void release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
  }
  // Drops the reads still queued.
  ~ReadsHeld() {
    auto& queue = DataCoordinator::shared().queue();
    queue.cancelAllOperations();
    release();
    queue.waitUntilAllOperationsAreFinished();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
};

}  // namespace pellora::bench
