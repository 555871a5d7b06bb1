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

std::vector<std::string> whiteList() {
  auto list = ExifToolTagLists::initialWhiteList();
  for (auto& tag : ExifToolTagLists::additionalWhiteList()) list.push_back(tag);
  return list;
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

double throughExifTool(const std::vector<std::string>& paths, const std::string& warmUp) {
  platform::Process::Options options;
  options.executable = (platform::resourcesDirectory() / "exiftool" / "exiftool").string();
  options.arguments = {"-stay_open", "True", "-@", "-", "-common_args", "-charset", "utf8", "-api", "geolocation=1", "-s"};
  for (const auto& tag : whiteList()) options.arguments.push_back("-" + tag);
  for (const auto& tag : ExifToolTagLists::initialRawWhiteList()) options.arguments.push_back("-" + tag);
  options.pipeStdin = true;
  options.output = platform::Process::Output::pipeWithStderr;  // its closing complaint stays unread
  std::string error;
  auto exiftool = platform::Process::launch(options, &error);
  if (!exiftool) {
    std::fprintf(stderr, "extraction_bench: %s\n", error.c_str());
    std::exit(1);
  }
  const auto read = [&](const std::string& path) {
    exiftool->writeToStdin(path + "\n-execute\n");
    std::string output;
    while (!output.ends_with("{ready}\n")) {
      const std::string data = exiftool->readOutput();
      if (data.empty()) break;
      output += data;
    }
    return output;
  };
  read(warmUp);
  const auto start = std::chrono::steady_clock::now();
  std::string last;
  for (const auto& path : paths) last = read(path);
  const double seconds = secondsSince(start);
  exiftool->writeToStdin("-stay_open\nFalse\n");
  exiftool->waitUntilExit();
  if (last.find("Sydney") == std::string::npos) {
    std::fprintf(stderr, "extraction_bench: ExifTool printed no city\n");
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

  const double exiftool = throughExifTool(paths, warmUp);
  const double ours = throughEntry(script->string(), paths, warmUp);
  fs::remove_all(dir);
  std::printf("files=%d\n", copies);
  std::printf("exiftool_stay_open=%.3f s (%.2f ms per file)\n", exiftool, 1000 * exiftool / copies);
  std::printf("extraction_entry=%.3f s (%.2f ms per file)\n", ours, 1000 * ours / copies);
  std::printf("ratio=%.3f\n", ours / exiftool);
  return 0;
}
