#include "app/CommandLine.h"

#include <filesystem>
#include <string_view>

namespace pellora {

std::string absoluteCleanPath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  if (error) absolute = path;
  // Component by component: ".." goes up from where the folder before it really is, as the system
  // goes, so "link/.." is the folder holding the link's target; a folder that is no link, or that
  // is not there, is left as it is spelt.
  fs::path clean;
  for (const fs::path& component : absolute) {
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (const fs::path real = fs::canonical(clean, error); !error) clean = real;
      clean = clean.parent_path();
      continue;
    }
    clean /= component;
  }
  std::string text = clean.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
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
