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
    current = this;
    name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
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
    // The main window hides its title, so it is known by being the one window shown.
    ASSERT_TRUE(program->waitFor([&] { return program->request({"windows"}).size() > 1; })) << program->log();
  }

  void TearDown() override {
    current = nullptr;
    if (HasFailure() && program != nullptr) keepLog();
    program.reset();
    std::error_code ignored;
    fs::remove_all(work, ignored);
  }

  // The evidence of a failure, named after the test, where ctest keeps its logs: a picture of the
  // window as the first failure finds it, and the program's whole log once it has ended.
  fs::path evidence(const std::string& extension) const {
    const fs::path folder = PELLORA_E2E_ARTIFACTS;
    fs::create_directories(folder);
    return folder / (name + extension);
  }
  void keepPicture() {
    if (pictureKept || program == nullptr || !program->running()) return;
    pictureKept = program->ok({"screenshot", evidence(".png").string()});
    if (pictureKept) std::cerr << "kept " << evidence(".png") << "\n";
  }
  void keepLog() {
    std::error_code ignored;
    fs::copy_file(program->logPath(), evidence(".log"), fs::copy_options::overwrite_existing, ignored);
    std::cerr << "kept " << evidence(".log") << "\n";
  }

 public:
  static inline EndToEndTest* current = nullptr;
  static void failed() {
    if (current != nullptr) current->keepPicture();
  }

 protected:

  bool quitsWith(int status) {
    return program->waitFor([&] { return !program->running(); }) && program->exitStatus() == status;
  }

  fs::path work;
  fs::path photos;
  std::unique_ptr<ProgramDriver> program;
  std::string name;
  bool pictureKept = false;
};

// Takes the picture at the first failed check, before the test goes on to quit the program.
class FailurePictures : public ::testing::EmptyTestEventListener {
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (result.failed()) EndToEndTest::failed();
  }
};
const bool listening = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FailurePictures);
  return true;
}();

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
