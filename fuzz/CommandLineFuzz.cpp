// Feeds arbitrary words (the input split at zero bytes) to the command line's reading: it must
// neither crash nor hand on a path that is not absolute and clean.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {
bool isAbsoluteAndClean(const std::string& path) {
  if (path.empty() || path.front() != '/') return false;
  if (path.size() > 1 && path.back() == '/') return false;
  return path.find("//") == std::string::npos && path.find("/./") == std::string::npos &&
         path.find("/../") == std::string::npos && !path.ends_with("/.") && !path.ends_with("/..");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words{"pellora"};
  std::string word;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  words.push_back(word);
  std::vector<const char*> argv;
  for (const auto& each : words) argv.push_back(each.c_str());
  argv.push_back(nullptr);
  const auto line = pellora::CommandLine::parse(static_cast<int>(words.size()), argv.data());
  for (const auto& path : line.paths) {
    if (!isAbsoluteAndClean(path)) std::abort();
  }
  return 0;
}
