// The program's command line, one case a row: the two answers, "--" and unknown options, and paths
// made absolute with their bytes kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../core/TempDir.h"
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

// ".." after a link goes up from where the link leads, as the shell's open does; a link that no
// ".." follows, and a folder that is not there, stay as they are spelt.
TEST(CommandLine, DotDotAfterALinkLeavesTheFolderItLeadsTo) {
  namespace fs = std::filesystem;
  const pellora::testing::TempDir temp;
  const fs::path root = fs::canonical(temp.path());
  fs::create_directories(root / "real" / "inner");
  std::ofstream(root / "real" / "X.jpg") << "x";
  fs::create_directory_symlink(root / "real" / "inner", root / "L");
  fs::create_directory_symlink("L", root / "M");  // a link to a link
  const struct {
    std::string word;
    std::string path;
  } cases[] = {
      {"L/../X.jpg", "real/X.jpg"},
      {"M/./../X.jpg", "real/X.jpg"},
      {"L/../inner/../X.jpg", "real/X.jpg"},
      {"L//", "L"},
      {"L/.", "L"},
      {"real/inner/../X.jpg", "real/X.jpg"},
      {"gone/../X.jpg", "X.jpg"},
  };
  for (const auto& c : cases) {
    const std::string word = (root / c.word).string();
    const char* argv[] = {"pellora", word.c_str()};
    const CommandLine line = CommandLine::parse(2, argv);
    ASSERT_EQ(line.paths.size(), 1u) << c.word;
    EXPECT_EQ(line.paths.front(), (root / c.path).string()) << c.word;
  }
  const char* argv[] = {"pellora", "L/../X.jpg"};
  const fs::path here = fs::current_path();
  fs::current_path(root);
  const CommandLine relative = CommandLine::parse(2, argv);
  fs::current_path(here);
  EXPECT_EQ(relative.paths, std::vector<std::string>{(root / "real" / "X.jpg").string()});
}
