// The program started on a folder of fixture files until its table is full (every file's GPS and
// IPTC state known), beside ExifTool's own `exiftool -stay_open` reading the same files in one
// process (its start counted too), in one run. Also the time to the first window shown, and the
// load average before and after. The last line is ratio=<ours/ExifTool>; the goal is at most 1.3.
//   launch_bench [FILES]    (2000 by default)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "ExifToolStayOpen.h"
#include "ProgramDriver.h"

namespace fs = std::filesystem;
using pellora::e2e::ProgramDriver;
using Clock = std::chrono::steady_clock;

namespace {
std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

double seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// Asks until the answer is wanted; a cap of ten minutes stands for a program that hangs.
template <class Condition>
Clock::time_point firstTime(Condition condition) {
  const auto limit = Clock::now() + std::chrono::minutes(10);
  while (!condition()) {
    if (Clock::now() > limit) {
      std::fprintf(stderr, "launch_bench: the program did not get there\n");
      std::exit(1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return Clock::now();
}
}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
  std::string pattern = (fs::temp_directory_path() / "pellora-launch-XXXXXX").string();
  const fs::path work = ::mkdtemp(pattern.data());
  const fs::path folder = work / "Photos";
  fs::create_directories(folder);
  // A mix of what a folder holds: full locations, no GPS, GPS without references; the last is full.
  const char* kinds[] = {"padded_make.jpg", "gps_empty_references.jpg", "location_complete.jpg"};
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%05d.jpg", i);
    paths.push_back((folder / name).string());
    fs::copy_file(fs::path(PELLORA_SOURCE_DIR) / "tests/fixtures" / kinds[(count - 1 - i) % 3 == 0 ? 2 : i % 2], paths.back());
  }
  // Both readers find the files in the page cache.
  for (const auto& path : paths) {
    std::ifstream in(path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  const std::string loadBefore = loadAverage();
  const double exiftool = pellora::bench::readThroughExifTool(paths, "", "Sydney", "launch_bench");

  double firstWindow = 0;
  double fullTable = 0;
  {
    ProgramDriver program(work, {folder.string()});
    if (!program.connect()) {
      std::fprintf(stderr, "launch_bench: the program did not start:\n%s\n", program.log().c_str());
      return 1;
    }
    const auto shown = firstTime([&] { return program.request({"windows"}).size() > 1; });
    const std::string full = std::to_string(count) + " " + std::to_string(count);
    const auto filled = firstTime([&] { return program.answer({"probe", "filesRead"}) == full; });
    firstWindow = seconds(program.startedAt(), shown);
    fullTable = seconds(program.startedAt(), filled);
    program.ok({"menu", "Pellora", "Quit Pellora"});
    program.waitFor([&] { return !program.running(); });
  }
  fs::remove_all(work);

  std::printf("files=%d\n", count);
  std::printf("load_average_before=%s\n", loadBefore.c_str());
  std::printf("load_average_after=%s\n", loadAverage().c_str());
  std::printf("first_window=%.3f s\n", firstWindow);
  std::printf("full_table=%.3f s (%.2f ms per file)\n", fullTable, 1000 * fullTable / count);
  std::printf("exiftool_stay_open=%.3f s (%.2f ms per file)\n", exiftool, 1000 * exiftool / count);
  std::printf("ratio=%.3f\n", fullTable / exiftool);
  return 0;
}
