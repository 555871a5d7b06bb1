// The program among the desktop's ways of ending and starting it: a signal (a kill, Ctrl+C in a
// terminal, the end of a session) quits as the Quit item does, a second start hands its paths to
// the running window, and --help and --version answer without a window.
#include <cmath>
#include <csignal>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "EndToEndFixture.h"

namespace fs = std::filesystem;

namespace pellora::e2e {
namespace {

// The file's GPS position as ExifTool reads it (signed), or none.
std::optional<std::pair<double, double>> positionOf(const fs::path& file) {
  const nlohmann::json read = nlohmann::json::parse(
      ProgramDriver::outputOf({"perl", PELLORA_EXIFTOOL, "-j", "-n", "-Composite:GPSLatitude", "-Composite:GPSLongitude",
                               file.string()}),
      nullptr, false);
  if (!read.is_array() || read.empty() || !read[0].contains("GPSLatitude") || !read[0].contains("GPSLongitude")) {
    return std::nullopt;
  }
  return std::pair{read[0]["GPSLatitude"].get<double>(), read[0]["GPSLongitude"].get<double>()};
}

std::string contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The program's stored settings as it left them.
nlohmann::json storedSettings(const fs::path& work) {
  std::ifstream in(work / "settings" / "defaults.json");
  return nlohmann::json::parse(in, nullptr, false);
}

// The files standard error names as not written, and as perhaps not written (under way).
struct UnmadeWrites {
  std::set<std::string> notWritten;
  std::set<std::string> underWay;
};
UnmadeWrites unmadeWritesIn(const std::string& log) {
  UnmadeWrites unmade;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    for (const auto& [words, files] : {std::pair{"pellora: Not written: ", &unmade.notWritten},
                                       {"pellora: Perhaps not written (its write was under way): ", &unmade.underWay}}) {
      if (const auto at = line.find(words); at != std::string::npos) files->insert(line.substr(at + std::strlen(words)));
    }
  }
  return unmade;
}

struct SignalCase {
  const char* name;
  int number;
  bool toItsGroup;  // as a terminal sends Ctrl+C: to the program and every child in its group
  friend void PrintTo(const SignalCase& signalCase, std::ostream* out) { *out << signalCase.name; }
};

// Eight photos, all given a pin's position by the pinned panel's Apply: one queued write each. The
// write script stops the first write half-way until the test releases it.
class SignalQuitTest : public EndToEndTest, public ::testing::WithParamInterface<SignalCase> {
 protected:
  std::vector<std::string> fixtureFiles() const override {
    return {"cesu8_emoji.jpg",          "padded_make.jpg",           "location_complete.jpg",
            "location_divergent_all.jpg", "location_divergent_city.jpg", "location_gps_off_1e-4.jpg",
            "location_gps_off_1e-7.jpg",  "location_iptc_truncated.jpg"};
  }
  std::vector<std::string> programEnvironment() const override {
    return {"PELLORA_SET_TAG_TEST_HOLD=" + (work / "held").string()};
  }
  fs::path held() const { return work / "held"; }
  void release() const { std::ofstream(work / "held.release") << "go"; }

  // Every file selected, a pin dropped at Lyon and applied to all: the first write is held.
  void queueHeldWrites(MapAnnotation* pin) {
    ASSERT_TRUE(program->waitFor([&] { return tableIsFull(); })) << program->log();
    ASSERT_TRUE(program->ok({"clickrow", itemTable, "0"}));
    ASSERT_TRUE(program->waitFor([&] { return program->answer({"selected", itemTable}) == "0"; }));
    ASSERT_TRUE(program->ok({"menu", "Edit", "Select All"}));
    ASSERT_TRUE(program->waitFor([&] { return program->answer({"text", "label"}).find("8") != std::string::npos; }));
    ASSERT_TRUE(program->ok({"menu", "View", "Map"}));
    ASSERT_TRUE(program->waitFor([&] { return isShown("?Drop a new pin"); }));
    // The map shows the files' places: Lyon is sought first.
    ASSERT_TRUE(showOnMap("45.764", "4.8357")) << program->log();
    ASSERT_TRUE(program->ok({"click", "?Drop a new pin"}));
    ASSERT_TRUE(program->ok({"mapclick", mapView, "45.764", "4.8357"}));
    ASSERT_TRUE(program->waitFor([&] {
      const std::optional<MapState> shown = map();
      for (const MapAnnotation& annotation : shown ? shown->annotations : std::vector<MapAnnotation>{}) {
        if (annotation.title.rfind("Pin ", 0) == 0) *pin = annotation;
      }
      return !pin->title.empty();
    })) << program->log();
    ASSERT_TRUE(program->ok({"click", "applyGPSButton"}));
    ASSERT_TRUE(program->waitFor([&] { return fs::exists(held()); })) << program->log();
  }

  // The program has taken the quit request (its loop answers after it) and waits for the writes.
  bool waitsForTheWrites() {
    return program->waitFor([&] {
      return !program->running() || program->log().find("Quit requested by signal") != std::string::npos;
    }) && program->ok({"ping"}) && program->running();
  }
};

TEST_P(SignalQuitTest, QuitsOnceTheQueuedWritesAreDoneAndForgetsTheSources) {
  MapAnnotation pin;
  ASSERT_NO_FATAL_FAILURE(queueHeldWrites(&pin));
  ASSERT_TRUE(storedSettings(work).contains("Sources"));
  ASSERT_TRUE(program->signal(GetParam().number, GetParam().toItsGroup));
  ASSERT_TRUE(waitsForTheWrites()) << program->log();
  release();
  ASSERT_TRUE(quitsWith(0)) << program->log();
  for (const std::string& name : fixtureFiles()) {
    const auto position = positionOf(photos / name);
    ASSERT_TRUE(position.has_value()) << name;
    EXPECT_NEAR(position->first, pin.latitude, 1e-4) << name;
    EXPECT_NEAR(position->second, pin.longitude, 1e-4) << name;
  }
  const nlohmann::json settings = storedSettings(work);
  ASSERT_TRUE(settings.is_object()) << settings.dump();
  EXPECT_FALSE(settings.contains("Sources")) << settings.dump();
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalQuitTest,
                         ::testing::Values(SignalCase{"Terminate", SIGTERM, false},
                                           SignalCase{"InterruptFromTheTerminal", SIGINT, true},
                                           SignalCase{"HangUp", SIGHUP, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A user who means it: the second signal ends the program while the write is still held, and the
// next start still begins with an empty list. Standard error names each file whose write was not
// made, and the one being written; the files not written are as they were.
TEST_F(SignalQuitTest, ASecondSignalWhileWaitingEndsAtOnceAndForgetsTheSources) {
  MapAnnotation pin;
  ASSERT_NO_FATAL_FAILURE(queueHeldWrites(&pin));
  std::map<std::string, std::string> before;
  for (const std::string& name : fixtureFiles()) before[(photos / name).string()] = contentsOf(photos / name);
  ASSERT_TRUE(program->signal(SIGTERM));
  ASSERT_TRUE(waitsForTheWrites()) << program->log();
  ASSERT_TRUE(program->signal(SIGTERM));
  EXPECT_TRUE(quitsWith(128 + SIGTERM)) << program->log();
  release();
  const nlohmann::json settings = storedSettings(work);
  ASSERT_TRUE(settings.is_object()) << settings.dump();
  EXPECT_FALSE(settings.contains("Sources")) << settings.dump();

  const auto [notWritten, underWay] = unmadeWritesIn(program->log());
  EXPECT_EQ(notWritten.size(), fixtureFiles().size() - 1) << program->log();
  ASSERT_EQ(underWay.size(), 1u) << program->log();
  EXPECT_FALSE(notWritten.contains(*underWay.begin()));
  for (const auto& [path, bytes] : before) {
    EXPECT_TRUE(underWay.contains(path) || notWritten.contains(path)) << path;
  }
  for (const std::string& path : notWritten) EXPECT_EQ(contentsOf(path), before[path]) << path;
}

// The same writes, one of them into a read-only photo, and an alert open over the window when the
// signal comes: nobody is there to answer it. The alert closes, the failure's alert is not shown,
// and both texts go to the log, the failure once.
class SignalQuitWithAlertTest : public SignalQuitTest {
 protected:
  void prepareFiles() override { fs::permissions(photos / readOnly, fs::perms::owner_read | fs::perms::group_read); }
  std::size_t windowCount() { return program->request({"windows"}).size(); }
  const std::string readOnly = "padded_make.jpg";
};

TEST_F(SignalQuitWithAlertTest, AnswersNoAlertAndQuitsOnceTheWritesAreDone) {
  MapAnnotation pin;
  ASSERT_NO_FATAL_FAILURE(queueHeldWrites(&pin));
  const std::size_t windows = windowCount();
  // A second start naming a file that is not there: the running window says so in an alert.
  ASSERT_EQ(program->startAgain({(work / "gone.jpg").string()}), 0);
  ASSERT_TRUE(program->waitFor([&] { return windowCount() > windows; })) << program->log();
  ASSERT_TRUE(program->signal(SIGTERM));
  ASSERT_TRUE(program->waitFor([&] { return windowCount() == windows; })) << program->log();
  ASSERT_TRUE(waitsForTheWrites()) << program->log();
  release();
  ASSERT_TRUE(quitsWith(0)) << program->log();
  for (const std::string& name : fixtureFiles()) {
    if (name == readOnly) continue;
    const auto position = positionOf(photos / name);
    ASSERT_TRUE(position.has_value()) << name;
    EXPECT_NEAR(position->first, pin.latitude, 1e-4) << name;
  }
  const std::string log = program->log();
  EXPECT_NE(log.find("These files and folders could not be found:"), std::string::npos) << log;
  const std::string failure = "Some files could not be modified " + readOnly + ": File is read-only";
  const std::size_t first = log.find(failure);
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(failure, first + 1), std::string::npos) << log;
  const nlohmann::json settings = storedSettings(work);
  ASSERT_TRUE(settings.is_object()) << settings.dump();
  EXPECT_FALSE(settings.contains("Sources")) << settings.dump();
}

// A start while the program quits with its writes held: the new window lists only its own paths,
// says that it waits, and reads its files once the quitting program has ended, so that it shows
// the values written; the quitting window says that it finishes its writes until it closes (also
// when closing it began the quit). The quitting program's end leaves the new program's socket: a
// third start hands its paths over.
class StartDuringQuitTest : public SignalQuitTest {
 protected:
  std::string statusLine(ProgramDriver& driver) { return driver.answer({"probe", "statusLine"}); }
  int rows(ProgramDriver& driver) { return std::atoi(driver.answer({"rows", itemTable}).c_str()); }
  void startDuringQuit(const std::vector<std::string>& quit);
};

void StartDuringQuitTest::startDuringQuit(const std::vector<std::string>& quit) {
  MapAnnotation pin;
  ASSERT_NO_FATAL_FAILURE(queueHeldWrites(&pin));
  ASSERT_TRUE(program->ok(quit));
  ASSERT_TRUE(program->waitFor([&] {
    return !program->running() || statusLine(*program).rfind("Quitting once the writes are done", 0) == 0;
  })) << statusLine(*program);
  ASSERT_TRUE(program->running()) << program->log();
  EXPECT_EQ(program->request({"windows"}).size(), 2u) << "the window stays while the writes finish";

  // The new start names the folder whose files are being written, and one more.
  const fs::path more = work / "More";
  fs::create_directories(more);
  fs::copy_file(fs::path(PELLORA_TEST_FIXTURES) / "location_divergent_city.jpg", more / "second.jpg");
  auto next = std::make_unique<ProgramDriver>(work, std::vector<std::string>{(photos / fixtureFiles()[0]).string(),
                                                                             more.string()},
                                              PELLORA_PROGRAM, std::vector<std::string>{}, "next.log");
  ASSERT_TRUE(next->connect()) << next->log();
  ASSERT_TRUE(next->waitFor([&] {
    return statusLine(*next).rfind("Waiting for the Pellora that is quitting to finish its writes", 0) == 0;
  })) << statusLine(*next) << next->log();
  // Its own files are listed by name meanwhile, and none is read.
  ASSERT_TRUE(next->waitFor([&] { return next->answer({"probe", "filesRead"}) == "2 0"; }))
      << next->answer({"probe", "filesRead"});
  ASSERT_TRUE(next->ok({"menu", "View", "Items"}));
  EXPECT_TRUE(next->waitFor([&] { return rows(*next) == 2; })) << rows(*next);
  EXPECT_EQ(next->answer({"probe", "filesRead"}), "2 0") << "read before the writes landed";
  EXPECT_TRUE(program->running());

  release();
  ASSERT_TRUE(quitsWith(0)) << program->log();
  // Two files, the written one at the pin's place.
  ASSERT_TRUE(next->waitFor([&] { return next->answer({"probe", "filesRead"}) == "2 2"; }))
      << next->answer({"probe", "filesRead"}) << next->log();
  std::swap(program, next);
  ASSERT_TRUE(program->ok({"menu", "View", "Map"}));
  EXPECT_TRUE(program->waitFor([&] {
    const std::optional<MapState> shown = map();
    for (const MapAnnotation& annotation : shown ? shown->annotations : std::vector<MapAnnotation>{}) {
      if (std::abs(annotation.latitude - pin.latitude) < 1e-4 && std::abs(annotation.longitude - pin.longitude) < 1e-4) {
        return true;
      }
    }
    return false;
  })) << "the written position is not shown";
  EXPECT_EQ(statusLine(*program).rfind("Waiting", 0), std::string::npos) << statusLine(*program);
  ASSERT_TRUE(program->ok({"menu", "View", "Items"}));
  ASSERT_TRUE(program->waitFor([&] { return rows(*program) == 2; })) << rows(*program);

  // A third start reaches the new program.
  const fs::path third = work / "Third";
  fs::create_directories(third);
  fs::copy_file(fs::path(PELLORA_TEST_FIXTURES) / "padded_make.jpg", third / "third.jpg");
  EXPECT_EQ(program->startAgain({third.string()}), 0);
  EXPECT_TRUE(program->waitFor([&] { return rowOf("third.jpg").has_value(); })) << program->log();
  EXPECT_EQ(rows(*program), 3);
  ASSERT_TRUE(program->ok({"menu", "Pellora", "Quit Pellora"}));
  EXPECT_TRUE(quitsWith(0)) << program->log();
  std::swap(program, next);
}

TEST_F(StartDuringQuitTest, AStartWhileTheQuitItemWaitsForTheWrites) {
  startDuringQuit({"menu", "Pellora", "Quit Pellora"});
}

TEST_F(StartDuringQuitTest, AStartWhileClosingTheWindowWaitsForTheWrites) { startDuringQuit({"menu", "File", "Close"}); }

// A start during the quit waits for the quitting program's writes; quit at once, it ends before
// them. A start after it, on the folder still being written, waits all the same: it lists its
// files and reads none until the first program has ended, then reads what was written.
TEST_F(StartDuringQuitTest, AStartAfterAWaitingWindowWasQuitStillWaitsForTheWrites) {
  MapAnnotation pin;
  ASSERT_NO_FATAL_FAILURE(queueHeldWrites(&pin));
  ASSERT_TRUE(program->ok({"menu", "Pellora", "Quit Pellora"}));
  ASSERT_TRUE(program->waitFor([&] {
    return !program->running() || statusLine(*program).rfind("Quitting once the writes are done", 0) == 0;
  })) << statusLine(*program);

  const fs::path more = work / "More";
  fs::create_directories(more);
  fs::copy_file(fs::path(PELLORA_TEST_FIXTURES) / "location_divergent_city.jpg", more / "second.jpg");
  {
    ProgramDriver second(work, {more.string()}, PELLORA_PROGRAM, {}, "second.log");
    ASSERT_TRUE(second.connect()) << second.log();
    ASSERT_TRUE(second.waitFor([&] {
      return statusLine(second).rfind("Waiting for the Pellora that is quitting to finish its writes", 0) == 0;
    })) << statusLine(second);
    ASSERT_TRUE(second.ok({"menu", "Pellora", "Quit Pellora"}));
    ASSERT_TRUE(second.waitFor([&] { return !second.running(); })) << second.log();
    EXPECT_EQ(second.exitStatus(), 0) << second.log();
  }
  ASSERT_TRUE(program->running()) << "the first program ended before its writes were released";

  const std::string files = std::to_string(fixtureFiles().size());
  auto third = std::make_unique<ProgramDriver>(work, std::vector<std::string>{photos.string()}, PELLORA_PROGRAM,
                                               std::vector<std::string>{}, "third.log");
  ASSERT_TRUE(third->connect()) << third->log();
  ASSERT_TRUE(third->waitFor([&] { return third->answer({"probe", "filesRead"}) == files + " 0"; }))
      << third->answer({"probe", "filesRead"}) << third->log();
  EXPECT_EQ(statusLine(*third).rfind("Waiting for the Pellora that is quitting to finish its writes", 0), 0u)
      << statusLine(*third);

  release();
  ASSERT_TRUE(quitsWith(0)) << program->log();
  ASSERT_TRUE(third->waitFor([&] { return third->answer({"probe", "filesRead"}) == files + " " + files; }))
      << third->answer({"probe", "filesRead"}) << third->log();
  std::swap(program, third);
  ASSERT_TRUE(program->ok({"menu", "View", "Map"}));
  EXPECT_TRUE(program->waitFor([&] {
    const std::optional<MapState> shown = map();
    int atThePin = 0;
    for (const MapAnnotation& annotation : shown ? shown->annotations : std::vector<MapAnnotation>{}) {
      if (std::abs(annotation.latitude - pin.latitude) < 1e-4 && std::abs(annotation.longitude - pin.longitude) < 1e-4) {
        ++atThePin;
      }
    }
    return atThePin > 0;
  })) << "the written position is not shown";
  ASSERT_TRUE(program->ok({"menu", "Pellora", "Quit Pellora"}));
  EXPECT_TRUE(quitsWith(0)) << program->log();
  std::swap(program, third);
}

// Sixty photos given a city at once, the program told twice to end while it writes them: standard
// error names exactly the files whose writes did not land, and none is written after the program
// has ended.
class SecondSignalDuringWritesTest : public EndToEndTest {
 protected:
  static constexpr int photoCount = 60;
  std::vector<std::string> fixtureFiles() const override { return {}; }
  void prepareFiles() override { copiesOf("location_complete.jpg", photos, "photo", photoCount); }
  int rows() { return std::atoi(program->answer({"rows", itemTable}).c_str()); }
  // Each photo's city as ExifTool reads it (its IPTC copy), by path.
  std::map<std::string, std::string> cities() const {
    const nlohmann::json read = nlohmann::json::parse(
        ProgramDriver::outputOf({"perl", PELLORA_EXIFTOOL, "-j", "-i", "HIDDEN", "-IPTC:City", photos.string()}), nullptr, false);
    std::map<std::string, std::string> found;
    for (const nlohmann::json& file : read.is_array() ? read : nlohmann::json::array()) {
      found[file.value("SourceFile", "")] = file.value("City", "");
    }
    return found;
  }
  // Whether a write script of a file in the folder still runs.
  bool aWriteRuns() const {
    for (const auto& entry : fs::directory_iterator("/proc")) {
      std::ifstream in(entry.path() / "cmdline", std::ios::binary);
      const std::string command((std::istreambuf_iterator<char>(in)), {});
      if (command.find("set_tag.pl") != std::string::npos && command.find(photos.string()) != std::string::npos) {
        return true;
      }
    }
    return false;
  }
};

TEST_F(SecondSignalDuringWritesTest, TheListNamesExactlyTheWritesThatDidNotLand) {
  ASSERT_TRUE(program->waitFor([&] { return rows() == photoCount; })) << program->log();
  ASSERT_TRUE(program->waitFor([&] { return program->answer({"probe", "filesRead"}) == "60 60"; }));
  ASSERT_TRUE(program->ok({"clickrow", itemTable, "0"}));
  ASSERT_TRUE(program->waitFor([&] { return program->answer({"selected", itemTable}) == "0"; }));
  ASSERT_TRUE(program->ok({"menu", "Edit", "Select All"}));
  ASSERT_TRUE(program->waitFor([&] { return program->answer({"text", "label"}).find("60") != std::string::npos; }));
  ASSERT_TRUE(program->ok({"key", "valueField#1", "Ctrl+A"}));
  ASSERT_TRUE(program->ok({"key", "valueField#1", "Delete"}));
  ASSERT_TRUE(program->ok({"type", "valueField#1", "Bergen"}));
  ASSERT_TRUE(program->ok({"key", "valueField#1", "Return"}));
  // A few files written, most still to write.
  ASSERT_TRUE(program->waitFor([&] {
    const std::string status = program->answer({"probe", "statusLine"});
    return status.rfind("Writing ", 0) == 0 && std::atoi(status.c_str() + 8) > 3;
  })) << program->answer({"probe", "statusLine"});
  ASSERT_TRUE(program->signal(SIGTERM));
  ASSERT_TRUE(program->waitFor([&] { return program->log().find("Quit requested by signal") != std::string::npos; }))
      << program->log();
  ASSERT_TRUE(program->signal(SIGTERM));
  ASSERT_TRUE(quitsWith(128 + SIGTERM)) << program->log();
  // No write goes on without the program; one that did is waited for before the files are read.
  EXPECT_FALSE(aWriteRuns()) << "a write runs after the program has ended";
  ASSERT_TRUE(program->waitFor([&] { return !aWriteRuns(); }));

  const auto [notWritten, perhaps] = unmadeWritesIn(program->log());
  EXPECT_FALSE(notWritten.empty()) << "every file was written before the end";
  EXPECT_LE(perhaps.size(), 1u) << program->log();
  const std::map<std::string, std::string> found = cities();
  ASSERT_EQ(found.size(), static_cast<std::size_t>(photoCount));
  for (const auto& [path, city] : found) {
    if (perhaps.contains(path)) continue;
    if (notWritten.contains(path)) {
      EXPECT_EQ(city, "Sydney") << path << " is named not written";
    } else {
      EXPECT_NE(city.find("Bergen"), std::string::npos) << path << " is not named, and not written: " << city;
    }
  }
}

// A second start (a file manager's "Open with" again) adds its folder to the running window and
// ends; the running program keeps one list.
TEST_F(EndToEndTest, ASecondStartHandsItsPathsToTheRunningWindow) {
  ASSERT_TRUE(program->waitFor([&] { return tableIsFull(); })) << program->log();
  const fs::path more = work / "More";
  fs::create_directories(more);
  fs::copy_file(fs::path(PELLORA_TEST_FIXTURES) / "location_divergent_city.jpg", more / "second.jpg");
  EXPECT_EQ(program->startAgain({more.string()}), 0);
  EXPECT_TRUE(program->waitFor([&] { return rowOf("second.jpg").has_value(); })) << program->log();
  EXPECT_EQ(program->request({"windows"}).size(), 2u);
  EXPECT_EQ(std::atoi(program->answer({"rows", itemTable}).c_str()), static_cast<int>(fixtureFiles().size()) + 1);
  ASSERT_TRUE(program->ok({"menu", "Pellora", "Quit Pellora"}));
  EXPECT_TRUE(quitsWith(0)) << program->log();
}

// The running program does not answer (stopped, as a program held busy is): a second start waits
// for it, says that it is busy, and neither opens a window nor puts a socket of its own under the
// socket's name; once the program goes on, the start's folder is listed in its window.
TEST_F(EndToEndTest, ASecondStartWaitsForABusyProgramAndNeverOpensASecondWindow) {
  ASSERT_TRUE(program->waitFor([&] { return tableIsFull(); })) << program->log();
  const fs::path more = work / "More";
  fs::create_directories(more);
  fs::copy_file(fs::path(PELLORA_TEST_FIXTURES) / "location_divergent_city.jpg", more / "second.jpg");
  // The program's own socket, under the name later starts connect to.
  const auto handOverSocket = [&] {
    std::vector<std::pair<fs::path, ino_t>> found;
    for (const auto& entry : fs::directory_iterator(work / "automation")) {
      struct stat identity {};
      if (entry.is_socket() && entry.path().filename().string().rfind("pellora-", 0) == 0 &&
          ::stat(entry.path().c_str(), &identity) == 0) {
        found.emplace_back(entry.path(), identity.st_ino);
      }
    }
    return found;
  };
  const auto before = handOverSocket();
  ASSERT_EQ(before.size(), 1u);
  const std::size_t windows = program->request({"windows"}).size();

  ASSERT_TRUE(program->signal(SIGSTOP));
  ProgramDriver next(work, {more.string()}, PELLORA_PROGRAM, {}, "next.log");
  const fs::path nextAutomation = work / "automation" / "next.log.socket";
  ASSERT_TRUE(next.waitFor([&] {
    return !next.running() || next.log().find("is busy") != std::string::npos || fs::exists(nextAutomation);
  }));
  EXPECT_NE(next.log().find("pellora: the running Pellora is busy"), std::string::npos) << next.log();
  EXPECT_TRUE(next.running()) << next.log();
  ASSERT_FALSE(fs::exists(nextAutomation)) << "the start became a second program";
  EXPECT_EQ(handOverSocket(), before) << "the start put a socket of its own under the name";

  ASSERT_TRUE(program->signal(SIGCONT));
  ASSERT_TRUE(next.waitFor([&] { return !next.running(); })) << next.log();
  EXPECT_EQ(next.exitStatus(), 0) << next.log();
  EXPECT_TRUE(program->waitFor([&] { return rowOf("second.jpg").has_value(); })) << program->log();
  EXPECT_EQ(program->request({"windows"}).size(), windows);
  ASSERT_TRUE(program->ok({"menu", "Pellora", "Quit Pellora"}));
  EXPECT_TRUE(quitsWith(0)) << program->log();
}

TEST(CommandLineTest, HelpAndVersionAnswerWithoutAWindow) {
  const std::string help = ProgramDriver::outputOf({PELLORA_PROGRAM, "--help"});
  EXPECT_EQ(help.rfind("Usage: pellora", 0), 0u) << help;
  EXPECT_NE(help.find("--version"), std::string::npos) << help;
  const std::string version = ProgramDriver::outputOf({PELLORA_PROGRAM, "--version"});
  EXPECT_EQ(version.rfind("Pellora ", 0), 0u) << version;
  EXPECT_EQ(version.back(), '\n');
}

}  // namespace
}  // namespace pellora::e2e
