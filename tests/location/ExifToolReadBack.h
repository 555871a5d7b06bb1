#pragma once
// Reading media files back with the pinned ExifTool, as the tests of writes check them.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Process.h"
#include "platform/core/Resources.h"

namespace pellora::testing {

// Runs a program to its end; its output and error text together.
inline std::string run(const std::string& executable, const std::vector<std::string>& arguments, int* status = nullptr,
                       std::optional<std::map<std::string, std::string>> environment = std::nullopt) {
  platform::Process::Options options;
  options.executable = executable;
  options.arguments = arguments;
  options.output = platform::Process::Output::pipeWithStderr;
  options.environment = std::move(environment);
  const auto process = platform::Process::launch(options);
  if (!process) return "(not started)";
  const std::string output = process->readOutputToEnd();
  const int code = process->waitUntilExit();
  if (status) *status = code;
  return output;
}

inline std::string exiftool() { return (platform::resourcesDirectory() / "exiftool" / "exiftool").string(); }

// Every tag of the file as "Group1:Tag" => number or text (duplicates under the group that holds them).
inline std::map<std::string, std::string> tags(const std::string& path) {
  std::map<std::string, std::string> values;
  const std::string output = run(exiftool(), {"-args", "-G1", "-a", "-n", "-charset", "utf8", path});
  size_t start = 0;
  while (start < output.size()) {
    auto end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(start, end - start);
    if (line.starts_with("-")) {
      const auto equals = line.find('=');
      if (equals != std::string::npos) values[line.substr(1, equals - 1)] = line.substr(equals + 1);
    }
    start = end + 1;
  }
  return values;
}

inline std::string value(const std::map<std::string, std::string>& values, const std::string& key) {
  const auto found = values.find(key);
  return found == values.end() ? "(none)" : found->second;
}

inline double number(const std::map<std::string, std::string>& values, const std::string& key) {
  return std::stod(value(values, key) == "(none)" ? "nan" : value(values, key));
}

}  // namespace pellora::testing
