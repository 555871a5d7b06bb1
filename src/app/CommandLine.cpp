#include "app/CommandLine.h"

#include <filesystem>
#include <string_view>

namespace pellora {

std::string absoluteCleanPath(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) absolute = path;
  std::string clean = absolute.lexically_normal().string();
  while (clean.size() > 1 && clean.back() == '/') clean.pop_back();
  return clean;
}

CommandLine CommandLine::parse(int argc, const char* const* argv) {
  CommandLine line;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word.empty()) continue;
    if (!optionsEnded && word.front() == '-' && word != "-") {
      if (word == "--") {
        optionsEnded = true;
      } else if (word == "--help" || word == "-h") {
        return CommandLine{Action::help, {}, {}};
      } else if (word == "--version") {
        return CommandLine{Action::version, {}, {}};
      } else if (line.unknownOption.empty()) {
        line.unknownOption = word;
      }
      continue;
    }
    line.paths.push_back(absoluteCleanPath(std::string(word)));
  }
  // --help anywhere before "--" still answers; otherwise an unknown option ends the start.
  if (!line.unknownOption.empty()) {
    line.action = Action::usageError;
    line.paths.clear();
  }
  return line;
}

}  // namespace pellora
