// A location order chosen over many photos whose reads are slow, or a rendering of their cities:
// while the sort or the rendering waits for them, a folder handed over by a second start is listed
// with the rest, and Quit or a signal ends the program between two reads, long before every file
// is read.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "EndToEndFixture.h"

namespace fs = std::filesystem;

namespace pellora::e2e {
namespace {

constexpr int photoCount = 200;

struct QuitCase {
  const char* name;
  int signal;  // 0: the Quit item
  friend void PrintTo(const QuitCase& quitCase, std::ostream* out) { *out << quitCase.name; }
};

// The program's resources, but an extract script that notes each file it is asked for and takes a
// fifth of a second over it: reading every photo takes 40 seconds at least.
class WaitingSortTest : public EndToEndTest, public ::testing::WithParamInterface<QuitCase> {
 protected:
  std::vector<std::string> fixtureFiles() const override { return {}; }
  void prepareFiles() override {
    copiesOf("location_complete.jpg", photos, "photo", photoCount);
    const fs::path resources = fs::path(PELLORA_EXIFTOOL).parent_path().parent_path();
    fs::create_directories(this->resources());
    for (const auto& entry : fs::directory_iterator(resources)) {
      if (entry.path().filename() != "extract.pl") fs::create_symlink(fs::absolute(entry.path()), this->resources() / entry.path().filename());
    }
    std::ifstream in(resources / "extract.pl");
    std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string loop = "    $path = decode_base64($1) if $path =~ /^base64:(.*)\\z/s;\n";
    const auto at = script.find(loop);
    ASSERT_NE(at, std::string::npos) << "the extract script's loop has changed";
    script.insert(at + loop.size(), "    { open(my $noted, '>>', '" + readsLog().string() +
                                        "') or die; print $noted \"$path\\n\"; close $noted; "
                                        "select(undef, undef, undef, 0.2); }\n");
    std::ofstream(this->resources() / "extract.pl") << script;
    fs::permissions(this->resources() / "extract.pl", fs::perms::owner_all);
  }
  std::vector<std::string> programEnvironment() const override { return {"PELLORA_RESOURCES=" + resources().string()}; }
  fs::path resources() const { return work / "resources"; }
  fs::path readsLog() const { return work / "reads.log"; }

  // How many files the extract script has been asked for.
  int reads() const {
    std::ifstream in(readsLog());
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
  }
  int rows() { return std::atoi(program->answer({"rows", itemTable}).c_str()); }
  // While the work waits for the reads, a second start's folder joins the listed files; then Quit or
  // the signal ends the program long before every file is read.
  void handOverAFolderThenQuitDuringTheWait() {
    const fs::path more = work / "More";
    fs::create_directories(more);
    fs::copy_file(fs::path(PELLORA_TEST_FIXTURES) / "location_divergent_city.jpg", more / "second.jpg");
    ASSERT_EQ(program->startAgain({more.string()}), 0) << program->log();
    ASSERT_TRUE(program->waitFor([&] { return rows() == photoCount + 1; })) << program->log();
    ASSERT_LT(reads(), photoCount) << "listed only once every file was read";

    if (GetParam().signal == 0) {
      ASSERT_TRUE(program->ok({"menu", "Pellora", "Quit Pellora"}));
    } else {
      ASSERT_TRUE(program->signal(GetParam().signal));
    }
    ASSERT_TRUE(quitsWith(0)) << program->log();
    EXPECT_LT(reads(), photoCount) << "the program ended only once every file was read";
  }
  // The status line, which counts the items.
  std::string statusLine() { return program->answer({"probe", "statusLine"}); }
};

TEST_P(WaitingSortTest, EveryFileStaysListedAndTheProgramEndsWithoutWaitingForTheReads) {
  ASSERT_TRUE(program->waitFor([&] { return rows() == photoCount; })) << program->log();
  ASSERT_TRUE(program->ok({"menu", "Go", "Step by City"}));
  ASSERT_TRUE(program->waitFor([&] { return statusLine().starts_with("Sorting"); })) << statusLine();
  ASSERT_NO_FATAL_FAILURE(handOverAFolderThenQuitDuringTheWait());
}

// The stored output renders the files' cities as JSON: the rendering after the first scan waits for
// the reads.
class WaitingRenderingTest : public WaitingSortTest {
 protected:
  void prepareFiles() override {
    WaitingSortTest::prepareFiles();
    fs::create_directories(work / "settings");
    std::ofstream(work / "settings" / "defaults.json") << R"({"Columns": ["name", "City"], "outputFormat": 5})";
  }
};

TEST_P(WaitingRenderingTest, EveryFileStaysListedAndTheProgramEndsWithoutWaitingForTheReads) {
  ASSERT_TRUE(program->waitFor([&] { return rows() == photoCount; })) << program->log();
  ASSERT_TRUE(program->waitFor([&] { return statusLine().starts_with("Computing output"); })) << statusLine();
  ASSERT_NO_FATAL_FAILURE(handOverAFolderThenQuitDuringTheWait());
}

INSTANTIATE_TEST_SUITE_P(Quits, WaitingRenderingTest,
                         ::testing::Values(QuitCase{"QuitItem", 0}, QuitCase{"Terminate", SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Quits, WaitingSortTest,
                         ::testing::Values(QuitCase{"QuitItem", 0}, QuitCase{"Terminate", SIGTERM},
                                           QuitCase{"HangUp", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellora::e2e
