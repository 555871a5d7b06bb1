// The program's command line as the system gives it: an unknown option is a usage error, and
// paths whose names are not UTF-8 are listed and read, from the command line and from a second
// start, as they are when their folder is added. A session writes no traces.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "EndToEndFixture.h"

namespace fs = std::filesystem;

namespace pellora::e2e {
namespace {

std::string contentsOf(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CommandLineUsageTest, AnUnknownOptionIsAUsageErrorWithoutAWindow) {
  const fs::path folder = fs::temp_directory_path() / ("pellora-usage-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + PELLORA_PROGRAM + " --bogus >" +
                              (folder / "out").string() + " 2>" + (folder / "err").string();
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(contentsOf(folder / "out"), "");
  const std::string error = contentsOf(folder / "err");
  EXPECT_EQ(error.rfind("pellora: unknown option --bogus\n", 0), 0u) << error;
  EXPECT_NE(error.find("--help"), std::string::npos) << error;
  fs::remove_all(folder);
}

// Two photos whose names are not UTF-8 (bytes that are no UTF-8 at all, and Latin-1) on the
// command line, a third handed over by a second start.
class ByteNamesTest : public EndToEndTest {
 protected:
  std::vector<std::string> fixtureFiles() const override { return {}; }
  void prepareFiles() override {
    for (const char* name : {"bad\xff\xfe.jpg", "lat\xe9in1.jpg", "third\xff.jpg"}) {
      fs::copy_file(fs::path(PELLORA_TEST_FIXTURES) / "location_complete.jpg", photos / name);
    }
  }
  std::vector<std::string> programArguments() const override {
    return {(photos / "bad\xff\xfe.jpg").string(), (photos / "lat\xe9in1.jpg").string()};
  }
  std::string filesRead() { return program->answer({"probe", "filesRead"}); }
};

TEST_F(ByteNamesTest, PathsKeepTheirBytesFromTheCommandLineAndTheHandOver) {
  ASSERT_TRUE(program->waitFor([&] { return filesRead() == "2 2"; })) << filesRead() << program->log();
  EXPECT_EQ(std::atoi(program->answer({"rows", itemTable}).c_str()), 2);
  EXPECT_EQ(program->startAgain({(photos / "third\xff.jpg").string()}), 0);
  ASSERT_TRUE(program->waitFor([&] { return filesRead() == "3 3"; })) << filesRead() << program->log();
  EXPECT_EQ(std::atoi(program->answer({"rows", itemTable}).c_str()), 3);
  // A file chosen shows in the info pane and the preview.
  ASSERT_TRUE(program->ok({"clickrow", itemTable, "0"}));
  ASSERT_TRUE(program->waitFor([&] { return program->answer({"selected", itemTable}) == "0"; }));
  ASSERT_TRUE(program->ok({"menu", "Pellora", "Quit Pellora"}));
  ASSERT_TRUE(quitsWith(0)) << program->log();
  // Nothing but the second start's one line: no traces, no "could not be found".
  std::istringstream lines(program->log());
  for (std::string line; std::getline(lines, line);) {
    EXPECT_TRUE(line.empty() || line == "Handed the paths over to the running program") << line;
  }
}

}  // namespace
}  // namespace pellora::e2e
