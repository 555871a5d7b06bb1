#pragma once
// ExifTool's own `exiftool -stay_open True -@ -`, asked for the same tag lists as the program's
// extract script, reading files one after another in one process: what the benchmarks of reading
// measure the program against.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Process.h"
#include "platform/core/Resources.h"
#include "readers/ExifToolTagLists.h"

namespace pellora::bench {

// Seconds to read the paths. With a warm-up file the process is started and reads it before the
// clock runs; without one the clock includes starting the process. Ends the benchmark (naming
// `caller`) when ExifTool cannot start or the last answer lacks `expected`.
inline double readThroughExifTool(const std::vector<std::string>& paths, const std::string& warmUp,
                                  const std::string& expected, const char* caller) {
  auto start = std::chrono::steady_clock::now();
  platform::Process::Options options;
  options.executable = (platform::resourcesDirectory() / "exiftool" / "exiftool").string();
  options.arguments = {"-stay_open", "True", "-@", "-", "-common_args", "-charset", "utf8", "-api", "geolocation=1", "-s"};
  for (const auto& tag : ExifToolTagLists::initialWhiteList()) options.arguments.push_back("-" + tag);
  for (const auto& tag : ExifToolTagLists::additionalWhiteList()) options.arguments.push_back("-" + tag);
  for (const auto& tag : ExifToolTagLists::initialRawWhiteList()) options.arguments.push_back("-" + tag);
  options.pipeStdin = true;
  options.output = platform::Process::Output::pipeWithStderr;  // its closing complaint stays unread
  std::string error;
  auto exiftool = platform::Process::launch(options, &error);
  if (!exiftool) {
    std::fprintf(stderr, "%s: %s\n", caller, error.c_str());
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
  if (!warmUp.empty()) {
    read(warmUp);
    start = std::chrono::steady_clock::now();
  }
  std::string last;
  for (const auto& path : paths) last = read(path);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  exiftool->writeToStdin("-stay_open\nFalse\n");
  exiftool->waitUntilExit();
  if (last.find(expected) == std::string::npos) {
    std::fprintf(stderr, "%s: ExifTool did not print %s\n", caller, expected.c_str());
    std::exit(1);
  }
  return seconds;
}

}  // namespace pellora::bench
