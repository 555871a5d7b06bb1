// The program's command line, one case a row: the two answers, "--" and unknown options, and paths
// made absolute with their bytes kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"

using pellora::CommandLine;
using Action = CommandLine::Action;

TEST(CommandLine, OptionsEndAtTwoDashesAndAnUnknownOneIsAUsageError) {
  const std::string here = std::filesystem::current_path().string();
  const struct {
    std::vector<const char*> words;
    Action action;
    std::vector<std::string> paths;
    std::string unknown;
  } cases[] = {
      {{"/photos/a.jpg", "/photos/b c/"}, Action::run, {"/photos/a.jpg", "/photos/b c"}, ""},
      {{"--help"}, Action::help, {}, ""},
      {{"/photos", "-h"}, Action::help, {}, ""},
      {{"--version"}, Action::version, {}, ""},
      {{"--bogus"}, Action::usageError, {}, "--bogus"},
      {{"/photos", "-x", "--help"}, Action::help, {}, ""},
      {{"/photos", "-x"}, Action::usageError, {}, "-x"},
      // After "--" every word is a path, a dashed one and a second "--" too.
      {{"--", "--bogus", "--help", "--"}, Action::run, {here + "/--bogus", here + "/--help", here + "/--"}, ""},
      {{"-"}, Action::run, {here + "/-"}, ""},
      {{"", "/photos/./x/../y.jpg"}, Action::run, {"/photos/y.jpg"}, ""},
      // Names need not be UTF-8: the bytes stay.
      {{"/p/bad\xff\xfe.jpg", "lat\xe9in1.jpg"}, Action::run, {"/p/bad\xff\xfe.jpg", here + "/lat\xe9in1.jpg"}, ""},
  };
  for (const auto& c : cases) {
    std::vector<const char*> argv{"pellora"};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    const CommandLine line = CommandLine::parse(static_cast<int>(argv.size()), argv.data());
    const std::string shown = c.words.empty() ? "" : c.words.front();
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.paths, c.paths) << shown;
    EXPECT_EQ(line.unknownOption, c.unknown) << shown;
  }
}
