// Scans a generated tree of 100,000 files in 1,000 folders with the file scanner (which also makes
// a node per file and queues its read) and lists it with find(1), best of three runs each after a
// warm-up. The last line is ratio=<ours/find>; the goal is at most 3.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

#include "BenchSupport.h"
#include "catalogue/FileScanner.h"
#include "platform/core/Process.h"

using namespace pellora;

namespace {
constexpr int folderCount = 1'000;
constexpr int filesPerFolder = 100;
constexpr int runs = 3;

void expectAllFiles(size_t found, const char* name) {
  if (found == static_cast<size_t>(folderCount * filesPerFolder)) return;
  std::fprintf(stderr, "%s found %zu files\n", name, found);
  std::exit(1);
}

// The time of the walk alone: dropping the queued reads and the nodes afterwards is not counted.
double scanWithOurs(const std::string& root) {
  bench::ReadsHeld held;
  FileScanner scanner;
  const double seconds = bench::secondsTaken([&] { scanner.deepScan(root, true, false); });
  expectAllFiles(scanner.flatFileList.files.size(), "FileScanner");
  return seconds;
}

double scanWithFind(const std::string& root) {
  size_t found = 0;
  const double seconds = bench::secondsTaken([&] {
    auto find = platform::Process::launch({"find", {root, "-type", "f"}, {}, {}, false, platform::Process::Output::pipe});
    if (!find) return;
    const auto listing = find->readOutputToEnd();
    find->waitUntilExit();
    found = static_cast<size_t>(std::count(listing.begin(), listing.end(), '\n'));
  });
  expectAllFiles(found, "find");
  return seconds;
}

template <class Scan>
double bestOf(Scan&& scan, const std::string& root) {
  double best = std::numeric_limits<double>::infinity();
  for (int run = 0; run < runs; ++run) best = std::min(best, scan(root));
  return best;
}
}  // namespace

int main() {
  const std::string root = bench::makeDayFolderTree("scan-bench", folderCount, filesPerFolder);
  scanWithFind(root);  // warm the file system's caches
  const double ours = bestOf(scanWithOurs, root);
  const double find = bestOf(scanWithFind, root);
  std::filesystem::remove_all(root);
  std::printf("files=%d folders=%d\n", folderCount * filesPerFolder, folderCount);
  std::printf("FileScanner.deepScan: %.1f ms\n", ours * 1e3);
  std::printf("find -type f: %.1f ms\n", find * 1e3);
  std::printf("ratio=%.2f\n", ours / find);
}
