// Writes GPS and the four location fields into copies of a fixture JPEG through the write engine
// (the write script, one process per file) and through ExifTool's own `exiftool`, run once per file
// with the same tags written (named with their groups), in one run; the two take turns in rounds so that both see the same machine.
// The last line is ratio=<ours/ExifTool>; the goal is at most 1.1.
//   write_bench [COPIES]    (200 by default)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "location/WriteEngine.h"
#include "platform/core/MainQueue.h"
#include "platform/core/Process.h"
#include "platform/core/PumpedMainExecutor.h"
#include "platform/core/Resources.h"

using namespace pellora;
namespace fs = std::filesystem;

namespace {
const std::vector<std::string> locationTags{
    "GPSLatitude#", "-33.8568", "GPSLongitude#", "151.2153", "GPSLongitudeRef", "East", "GPSLatitudeRef", "South",
    "City", "Sydney", "Province-State", "New South Wales", "Sub-location", "Circular Quay", "Country", "Australia"};

// What the write script makes of those tags in the fixture, which has EXIF, IPTC and XMP: EXIF GPS
// with references, the IPTC fields (ExifTool's name for the country) and their XMP copies.
const std::vector<std::string> exifToolTags{
    "-GPS:GPSLatitude#=33.8568", "-GPS:GPSLatitudeRef#=S", "-GPS:GPSLongitude#=151.2153", "-GPS:GPSLongitudeRef#=E",
    "-IPTC:City=Sydney", "-XMP-photoshop:City=Sydney", "-IPTC:Province-State=New South Wales",
    "-XMP-photoshop:State=New South Wales", "-IPTC:Sub-location=Circular Quay", "-XMP-iptcCore:Location=Circular Quay",
    "-IPTC:Country-PrimaryLocationName=Australia", "-XMP-photoshop:Country=Australia"};

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double throughEngine(const std::vector<std::string>& paths, platform::PumpedMainExecutor& main) {
  WriteEngine::Environment environment;
  environment.readAgain = [](const std::shared_ptr<Node>&) {};  // reading back is not what is compared
  const auto engine = WriteEngine::make(environment);
  int failures = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const auto& path : paths) {
    engine->enqueueWrite({path, locationTags, nullptr, [&failures](bool success) { failures += success ? 0 : 1; }});
  }
  engine->flushImmediately();
  main.runUntil([&] { return !engine->hasPendingWrites(); }, 3600);
  const double seconds = secondsSince(start);
  main.drain();
  if (failures > 0) {
    std::fprintf(stderr, "write_bench: %d files failed through the engine\n", failures);
    std::exit(1);
  }
  return seconds;
}

double throughExifTool(const std::vector<std::string>& paths) {
  const std::string exiftool = (platform::resourcesDirectory() / "exiftool" / "exiftool").string();
  const auto start = std::chrono::steady_clock::now();
  for (const auto& path : paths) {
    platform::Process::Options options;
    options.executable = exiftool;
    options.arguments = {"-q", "-overwrite_original", "-charset", "utf8"};
    for (const auto& tag : exifToolTags) options.arguments.push_back(tag);
    options.arguments.push_back(path);
    options.output = platform::Process::Output::discard;
    const auto process = platform::Process::launch(options);
    if (!process || process->waitUntilExit() != 0) {
      std::fprintf(stderr, "write_bench: exiftool failed on %s\n", path.c_str());
      std::exit(1);
    }
  }
  return secondsSince(start);
}
}  // namespace

int main(int argc, char** argv) {
  const int copies = argc > 1 ? std::atoi(argv[1]) : 200;
  const fs::path fixture = fs::path(PELLORA_SOURCE_DIR) / "tests/fixtures/media/photo.jpg";
  const fs::path folder = fs::temp_directory_path() / ("pellora-write-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const auto main = platform::PumpedMainExecutor::install();

  const int rounds = 4;
  double ours = 0, theirs = 0;
  for (int round = 0; round < rounds; ++round) {
    std::vector<std::string> mine, others;
    for (int i = round; i < copies; i += rounds) {
      for (auto* list : {&mine, &others}) {
        const fs::path copy = folder / ((list == &mine ? "ours-" : "exiftool-") + std::to_string(i) + ".jpg");
        fs::copy_file(fixture, copy, fs::copy_options::overwrite_existing);
        list->push_back(copy.string());
      }
    }
    ours += throughEngine(mine, *main);
    theirs += throughExifTool(others);
  }
  fs::remove_all(folder);
  std::printf("files=%d\nengine_seconds=%.3f\nexiftool_seconds=%.3f\nengine_ms_per_file=%.1f\nexiftool_ms_per_file=%.1f\n",
              copies, ours, theirs, 1000 * ours / copies, 1000 * theirs / copies);
  std::printf("ratio=%.3f\n", ours / theirs);
  return 0;
}
