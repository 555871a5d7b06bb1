// The whole program as a user meets it: started on a virtual display with a copy of a fixture
// folder on its command line and no settings, driven through its own window and menus. A failing
// test leaves a picture of the window and the program's log beside ctest's logs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "ProgramDriver.h"

namespace fs = std::filesystem;
using pellora::e2e::ProgramDriver;

namespace {

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pellora-e2e-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    work = pattern;
    photos = work / "Photos";
    fs::create_directories(photos);
    for (const char* name : {"location_complete.jpg", "padded_make.jpg", "gps_empty_references.jpg", "quicktime_gps.mov"}) {
      fs::copy_file(fs::path(PELLORA_TEST_FIXTURES) / name, photos / name);
    }
    program = std::make_unique<ProgramDriver>(work, std::vector<std::string>{photos.string()});
    ASSERT_TRUE(program->connect()) << program->log();
    ASSERT_TRUE(program->waitFor([&] { return windowTitles().find("Pellora") != std::string::npos; })) << program->log();
  }

  void TearDown() override {
    if (HasFailure() && program != nullptr) keepEvidence();
    program.reset();
    std::error_code ignored;
    fs::remove_all(work, ignored);
  }

  // A picture of the window and the program's log, named after the test, where ctest keeps its logs.
  void keepEvidence() {
    const fs::path folder = PELLORA_E2E_ARTIFACTS;
    fs::create_directories(folder);
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const fs::path picture = folder / (name + ".png");
    if (program->running()) program->request({"screenshot", picture.string()});
    std::error_code ignored;
    fs::copy_file(program->logPath(), folder / (name + ".log"), fs::copy_options::overwrite_existing, ignored);
    std::cerr << "kept " << picture << " and " << (folder / (name + ".log")) << "\n";
  }

  std::string windowTitles() {
    const std::vector<std::string> reply = program->request({"windows"});
    std::string titles;
    for (std::size_t i = 1; i < reply.size(); ++i) titles += reply[i] + "\n";
    return titles;
  }

  bool quitsWith(int status) {
    return program->waitFor([&] { return !program->running(); }) && program->exitStatus() == status;
  }

  fs::path work;
  fs::path photos;
  std::unique_ptr<ProgramDriver> program;
};

TEST_F(EndToEndTest, StartsWithTheFolderShowsItsWindowAndQuitsFromTheMenu) {
  const fs::path picture = work / "window.png";
  ASSERT_TRUE(program->ok({"screenshot", picture.string()}));
  EXPECT_GT(fs::file_size(picture), 1000u);
  // The program's own menu item, as a user chooses it.
  ASSERT_TRUE(program->ok({"menu", "Pellora", "Quit Pellora"}));
  EXPECT_TRUE(quitsWith(0)) << program->log();
  // The files given on the command line are still all there, untouched by reading them.
  EXPECT_EQ(std::distance(fs::directory_iterator(photos), fs::directory_iterator()), 4);
}

TEST_F(EndToEndTest, RefusesRequestsForViewsThatAreNotShown) {
  const std::vector<std::string> reply = program->request({"click", "noSuchView"});
  EXPECT_EQ(reply.front(), "error");
  ASSERT_TRUE(program->ok({"menu", "Pellora", "Quit Pellora"}));
  EXPECT_TRUE(quitsWith(0)) << program->log();
}

}  // namespace
