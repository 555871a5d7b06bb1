// Reads the same copies of a fixture JPEG through the extraction entry (script, parser, store) and
// through ExifTool's own `exiftool -stay_open True -@ -` with the same tag lists, in one run. Both
// processes are started and warmed with one file before the clock runs. The last line is
// ratio=<ours/ExifTool>; the goal is at most 1.15.
//   extraction_bench [COPIES]    (500 by default)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ExifToolStayOpen.h"
#include "catalogue/MetadataStorage.h"
#include "platform/core/Process.h"
#include "platform/core/Resources.h"
#include "readers/ExifToolHelper.h"
#include "readers/ExifToolTagLists.h"
#include "readers/ModernExifExtraction.h"

using namespace pellora;
namespace fs = std::filesystem;

namespace {
double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double throughEntry(const std::string& script, const std::vector<std::string>& paths, const std::string& warmUp) {
  MetadataStorage storage;
  ModernExifExtraction extraction(script, ExifToolProcess::timeLimit(60), storage);
  ExifToolHelper helper(extraction, storage);
  for (const auto& tag : ExifToolTagLists::additionalWhiteList()) helper.appendToWhiteList(tag);
  helper.obtainMetaDataFor(warmUp, true);
  const auto start = std::chrono::steady_clock::now();
  for (const auto& path : paths) helper.obtainMetaDataFor(path, true);
  const double seconds = secondsSince(start);
  if (storage.getStringValue(paths.back(), "City", MetadataSource::exifTool) != "Sydney") {
    std::fprintf(stderr, "extraction_bench: the entry stored no city\n");
    std::exit(1);
  }
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int copies = argc > 1 ? std::atoi(argv[1]) : 500;
  const auto script = platform::resourcePath("extract", "pl");
  if (!script) {
    std::fprintf(stderr, "extraction_bench: no extract.pl in %s\n", platform::resourcesDirectory().c_str());
    return 1;
  }
  std::string pattern = (fs::temp_directory_path() / "pellora-bench-XXXXXX").string();
  const fs::path dir = ::mkdtemp(pattern.data());
  const fs::path fixture = fs::path(PELLORA_SOURCE_DIR) / "tests/fixtures/location_complete.jpg";
  std::vector<std::string> paths;
  for (int i = 0; i < copies; ++i) {
    paths.push_back((dir / ("copy" + std::to_string(i) + ".jpg")).string());
    fs::copy_file(fixture, paths.back());
  }
  const std::string warmUp = (dir / "warm-up.jpg").string();
  fs::copy_file(fixture, warmUp);

  const double exiftool = bench::readThroughExifTool(paths, warmUp, "Sydney", "extraction_bench");
  const double ours = throughEntry(script->string(), paths, warmUp);
  fs::remove_all(dir);
  std::printf("files=%d\n", copies);
  std::printf("exiftool_stay_open=%.3f s (%.2f ms per file)\n", exiftool, 1000 * exiftool / copies);
  std::printf("extraction_entry=%.3f s (%.2f ms per file)\n", ours, 1000 * ours / copies);
  std::printf("ratio=%.3f\n", ours / exiftool);
  return 0;
}
