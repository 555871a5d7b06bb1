// The program as `cmake --install` leaves it, started from its prefix with nothing of the build
// tree; and a start over a folder in which an earlier run's write was killed mid-copy.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <thread>

#include "EndToEndFixture.h"

namespace fs = std::filesystem;

namespace pellora::e2e {
namespace {

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string cityOf(const fs::path& file) {
  const nlohmann::json read =
      nlohmann::json::parse(ProgramDriver::outputOf({"perl", PELLORA_EXIFTOOL, "-j", "-IPTC:City", file.string()}),
                            nullptr, false);
  return read.is_array() && !read.empty() ? read[0].value("City", "") : "";
}

// The hidden copies and markers of writes in the folder.
std::vector<fs::path> leftovers(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".pellora-") != std::string::npos) found.push_back(entry.path());
  }
  return found;
}

class InstalledProgramTest : public EndToEndTest {
 protected:
  std::vector<std::string> fixtureFiles() const override { return {"location_complete.jpg", "padded_make.jpg"}; }
  std::string programPath() const override { return (prefix() / "bin" / "pellora").string(); }
  // The build tree's resources are not named: the program finds its own.
  std::vector<std::string> programEnvironment() const override { return {"PELLORA_RESOURCES="}; }
  void prepareFiles() override {
    ProgramDriver::outputOf({PELLORA_CMAKE, "--install", PELLORA_BUILD_DIR, "--prefix", prefix().string()});
    ASSERT_TRUE(fs::exists(programPath()));
  }
  fs::path prefix() const { return work / "prefix"; }
  fs::path resources() const { return prefix() / PELLORA_INSTALL_LIBDIR / "pellora" / "resources"; }
};

TEST_F(InstalledProgramTest, ReadsAndWritesThroughItsOwnScriptsAndNamesItselfToTheDesktop) {
  for (const char* script : {"extract.pl", "set_tag.pl"}) {
    struct stat status {};
    ASSERT_EQ(::stat((resources() / script).c_str(), &status), 0) << script;
    EXPECT_EQ(status.st_mode & 0111, 0111u) << script;
  }
  const std::string entry = contents(prefix() / "share" / "applications" / "pellora.desktop");
  EXPECT_NE(entry.find("\nExec=" + programPath() + " %F\n"), std::string::npos) << entry;
  const auto types = entry.find("\nMimeType=");
  ASSERT_NE(types, std::string::npos) << entry;
  const std::string typeLine = entry.substr(types, entry.find('\n', types + 1) - types);
  // "Open with" is offered for the files it lists and writes (Photoshop's among them) and for
  // folders, which it takes as sources.
  for (const char* type : {"image/jpeg;", "image/vnd.adobe.photoshop;", "video/quicktime;", "inode/directory;"}) {
    EXPECT_NE(typeLine.find(type), std::string::npos) << type << " in " << typeLine;
  }
  if (fs::exists("/usr/bin/update-desktop-database")) {
    EXPECT_TRUE(fs::exists(prefix() / "share" / "applications" / "mimeinfo.cache"));
  }

  // Read: the file's city, not "n/a".
  ASSERT_TRUE(program->waitFor([&] { return tableIsFull(); })) << program->log();
  const auto sydney = rowOf("location_complete.jpg");
  ASSERT_TRUE(sydney);
  EXPECT_EQ(cell(*sydney, "City").substr(0, 6), "Sydney");

  // Written: the city typed into the city editor (the second location editor), with Return.
  const auto row = rowOf("padded_make.jpg");
  ASSERT_TRUE(row);
  ASSERT_TRUE(program->ok({"clickrow", itemTable, std::to_string(*row)}));
  ASSERT_TRUE(program->waitFor([&] { return program->answer({"selected", itemTable}) == std::to_string(*row); }));
  // The file's first read after the selection may still refresh the editor over the typed text,
  // so the city is typed and committed again until the file holds it.
  EXPECT_TRUE(program->waitFor([&] {
    if (cityOf(photos / "padded_make.jpg") == "Lyon") return true;
    program->ok({"key", "valueField#1", "Ctrl+A"});
    program->ok({"type", "valueField#1", "Lyon"});
    program->ok({"key", "valueField#1", "Return"});
    return false;
  })) << program->log();
}

// A write of the script's own kind, killed while it copied the new content over the file: the
// file is partly rewritten, its new content and marker beside it.
class KilledWriteTest : public EndToEndTest {
 protected:
  void prepareFiles() override {
    const fs::path file = photos / "location_complete.jpg";
    const fs::path signal = work / "held";
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("PELLORA_SET_TAG_TEST_HOLD", signal.c_str(), 1);
      ::setenv("PELLORA_SET_TAG_TEST_HOLD_AT", "copy", 1);
      ::execl(PELLORA_SET_TAG, PELLORA_SET_TAG, file.c_str(), "<none>", "City", "R2Vuw6h2ZQ==", nullptr);
      ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    while (!fs::exists(signal) && ::waitpid(pid, &status, WNOHANG) == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ASSERT_FALSE(leftovers(photos).empty());
  }
};

TEST_F(KilledWriteTest, TheNextStartFinishesTheWriteBeforeTheFileIsRead) {
  ASSERT_TRUE(program->waitFor([&] { return tableIsFull(); })) << program->log();
  const auto row = rowOf("location_complete.jpg");
  ASSERT_TRUE(row);
  EXPECT_EQ(cell(*row, "City").substr(0, 7), "Genève") << cell(*row, "City");
  EXPECT_TRUE(leftovers(photos).empty());
  EXPECT_EQ(cityOf(photos / "location_complete.jpg"), "Genève");
}

}  // namespace
}  // namespace pellora::e2e
