#pragma once
// The program's command line: --help (-h) and --version answer; "--" ends the options; any other
// word that begins with a dash before it is a usage error; every other word is a path, kept byte
// for byte (names need not be UTF-8) and made absolute against the working folder.
#include <string>
#include <vector>

namespace pellora {

struct CommandLine {
  enum class Action { run, help, version, usageError };
  Action action = Action::run;
  std::vector<std::string> paths;
  // The word that made the usage error.
  std::string unknownOption;

  static CommandLine parse(int argc, const char* const* argv);
};

// An absolute, clean path (no ".", "..", doubled or trailing slashes), its bytes kept. ".." is
// taken as the system takes it: it leaves the real folder that a link before it leads to.
std::string absoluteCleanPath(const std::string& path);

}  // namespace pellora
