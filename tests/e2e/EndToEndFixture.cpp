/*
 * Runs each end-to-end test in its own setting. SetUp makes a fresh temporary folder, copies the
 * fixture files into its Photos folder, lets a subclass change them, then starts the program
 * through a ProgramDriver and waits for its window; TearDown keeps the log when anything failed
 * and deletes the folder. The helpers read the item table and the map by sending requests to the
 * driver and parsing its text replies. A static pointer to the running test, set in SetUp and
 * cleared in TearDown, lets a listener registered at static initialisation take a picture at the
 * first failed check.
 */
#include "EndToEndFixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace pellora::e2e {

// The number is padded to three digits, so prefix "a" and count 3 give a_000.jpg, a_001.jpg and
// a_002.jpg; copy_file throws when a name already exists in the folder.
void EndToEndTest::copiesOf(const std::string& fixture, const fs::path& folder, const std::string& prefix, int count) {
  for (int i = 0; i < count; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "_%03d.jpg", i);
    fs::copy_file(fs::path(PELLORA_TEST_FIXTURES) / fixture, folder / (prefix + number));
  }
}

void EndToEndTest::SetUp() {
  // Set first so that a failure later in SetUp still reaches keepPicture, which returns early
  // while no program has started.
  current = this;
  name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // mkdtemp replaces the XXXXXX in the buffer in place, so afterwards the pattern is the path of
  // the folder it created.
  std::string pattern = (fs::temp_directory_path() / "pellora-e2e-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  work = pattern;
  photos = work / "Photos";
  fs::create_directories(photos);
  for (const std::string& file : fixtureFiles()) fs::copy_file(fs::path(PELLORA_TEST_FIXTURES) / file, photos / file);
  prepareFiles();
  // An ASSERT inside prepareFiles only returns from prepareFiles, so this check stops SetUp before
  // the program starts; program then stays null and TearDown skips keepLog.
  if (HasFatalFailure()) return;
  program = std::make_unique<ProgramDriver>(work, programArguments(), programPath(), programEnvironment());
  ASSERT_TRUE(program->connect()) << program->log();
  // The main window hides its title, so it is known by being the one window shown.
  ASSERT_TRUE(program->waitFor([&] { return program->request({"windows"}).size() > 1; })) << program->log();
}

// Cleared first so that a failure reported after this point takes no picture of this test; the log
// is copied before reset, while the driver still gives its path.
void EndToEndTest::TearDown() {
  current = nullptr;
  if (HasFailure() && program != nullptr) keepLog();
  program.reset();
  std::error_code ignored;
  fs::remove_all(work, ignored);
}

// The evidence of a failure, named after the test, where ctest keeps its logs: a picture of the
// window as the first failure finds it, and the program's whole log once it has ended.
fs::path EndToEndTest::evidence(const std::string& extension) const {
  const fs::path folder = PELLORA_E2E_ARTIFACTS;
  fs::create_directories(folder);
  return folder / (name + extension);
}

void EndToEndTest::keepPicture() {
  // Only the first failure's picture is kept, and only a running program can answer the screenshot
  // request.
  if (pictureKept || program == nullptr || !program->running()) return;
  pictureKept = program->ok({"screenshot", evidence(".png").string()});
  if (pictureKept) std::cerr << "kept " << evidence(".png") << "\n";
}

void EndToEndTest::keepLog() {
  std::error_code ignored;
  // An earlier log of the same test name is overwritten; a copy error is ignored, though the
  // message is printed anyway.
  fs::copy_file(program->logPath(), evidence(".log"), fs::copy_options::overwrite_existing, ignored);
  std::cerr << "kept " << evidence(".log") << "\n";
}

void EndToEndTest::failed() {
  if (current != nullptr) current->keepPicture();
}

bool EndToEndTest::quitsWith(int status) {
  // False both when the program has not stopped by the end of waitFor and when it stops with
  // another status.
  return program->waitFor([&] { return !program->running(); }) && program->exitStatus() == status;
}

std::string EndToEndTest::cell(int row, const std::string& column) {
  return program->answer({"cell", itemTable, std::to_string(row), column});
}

std::optional<int> EndToEndTest::rowOf(const std::string& fileName) {
  // A reply that is not a number counts as 0 rows, giving none; with duplicate names the first
  // matching row is returned.
  const int rows = std::atoi(program->answer({"rows", itemTable}).c_str());
  for (int row = 0; row < rows; ++row) {
    if (cell(row, "name") == fileName) return row;
  }
  return std::nullopt;
}

bool EndToEndTest::tableIsFull() {
  const int rows = std::atoi(program->answer({"rows", itemTable}).c_str());
  // The expected row count follows the test's own fixtureFiles. A status cell that is empty or
  // starts with "Loading" means the file is not read yet.
  if (rows != static_cast<int>(fixtureFiles().size())) return false;
  for (int row = 0; row < rows; ++row) {
    for (const char* status : {"GPSDataAvailable", "IPTCDataComplete"}) {
      const std::string state = cell(row, status);
      if (state.empty() || state.rfind("Loading", 0) == 0) return false;
    }
  }
  return true;
}

std::optional<MapState> EndToEndTest::map() {
  const std::vector<std::string> reply = program->request({"map", mapView});
  if (reply.front() != "ok" || reply.size() < 2) return std::nullopt;
  MapState state;
  // The second reply line holds the centre and the spans; each later line is one annotation as
  // "latitude longitude title".
  std::istringstream(reply[1]) >> state.latitude >> state.longitude >> state.latitudeSpan >> state.longitudeSpan;
  for (std::size_t i = 2; i < reply.size(); ++i) {
    std::istringstream fields(reply[i]);
    MapAnnotation annotation;
    fields >> annotation.latitude >> annotation.longitude;
    // Drops the one separator after the longitude, so getline keeps a title's own spaces.
    fields.get();
    std::getline(fields, annotation.title);
    state.annotations.push_back(annotation);
  }
  return state;
}

bool EndToEndTest::showOnMap(const std::string& latitude, const std::string& longitude) {
  if (!program->ok({"type", "@NSSearchField", latitude + ", " + longitude}) ||
      !program->ok({"key", "@NSSearchField", "Return"})) {
    return false;
  }
  // Close in means the centre within 0.01 degree on both axes and a latitude span under 0.1; for
  // "-33.8568", "151.2153" a centre of -33.85, 151.21 passes.
  return program->waitFor([&] {
    const auto shown = map();
    return shown && std::fabs(shown->latitude - std::stod(latitude)) < 0.01 &&
           std::fabs(shown->longitude - std::stod(longitude)) < 0.01 && shown->latitudeSpan < 0.1;
  });
}

namespace {
// Takes the picture at the first failed check, before the test goes on to quit the program.
class FailurePictures : public ::testing::EmptyTestEventListener {
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    // Called for every assertion result; failed does nothing when no test is current.
    if (result.failed()) EndToEndTest::failed();
  }
};
// Runs during static initialisation, so the listener is appended once for the whole run; gtest's
// listener list owns the object.
const bool listening = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FailurePictures);
  return true;
}();
}  // namespace

}  // namespace pellora::e2e
