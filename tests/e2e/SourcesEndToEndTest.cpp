// The sources cleared while the files' reads still run: the files that left the list leave the
// map, cannot be chosen there, and are never written.
#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "EndToEndFixture.h"

namespace fs = std::filesystem;

namespace pellora::e2e {
namespace {

constexpr int photoCount = 400;

// Each file's signed GPS position below the folder as ExifTool reads it, by file name.
std::map<std::string, std::pair<double, double>> positions(const fs::path& folder) {
  const std::string output = ProgramDriver::outputOf({"perl", PELLORA_EXIFTOOL, "-j", "-n", "-q", "-r",
                                                      "-Composite:GPSLatitude", "-Composite:GPSLongitude",
                                                      folder.string()});
  std::map<std::string, std::pair<double, double>> found;
  const nlohmann::json read = nlohmann::json::parse(output, nullptr, false);
  if (!read.is_array()) return found;
  for (const auto& file : read) {
    if (!file.contains("GPSLatitude") || !file.contains("GPSLongitude")) continue;
    found[fs::path(file.value("SourceFile", "")).filename().string()] = {file["GPSLatitude"].get<double>(),
                                                                         file["GPSLongitude"].get<double>()};
  }
  return found;
}

bool near(const std::pair<double, double>& position, double latitude, double longitude) {
  return std::fabs(position.first - latitude) < 1e-4 && std::fabs(position.second - longitude) < 1e-4;
}

class SourcesClearedTest : public EndToEndTest {
 protected:
  // Many copies of one photo taken in Sydney, and, elsewhere, one taken in Reykjavik.
  std::vector<std::string> fixtureFiles() const override { return {}; }
  void prepareFiles() override {
    const fs::path fixture = fs::path(PELLORA_TEST_FIXTURES) / "location_complete.jpg";
    copiesOf("location_complete.jpg", photos, "sydney", photoCount);
    fs::create_directories(later());
    fs::copy_file(fixture, later() / "reykjavik.jpg");
    ProgramDriver::outputOf({"perl", PELLORA_EXIFTOOL, "-q", "-overwrite_original", "-GPSLatitude=64.1466",
                             "-GPSLatitudeRef=N", "-GPSLongitude=21.9426", "-GPSLongitudeRef=W",
                             "-XMP:GPSLatitude=64.1466 N", "-XMP:GPSLongitude=21.9426 W",
                             (later() / "reykjavik.jpg").string()});
    ASSERT_TRUE(near(positions(later())["reykjavik.jpg"], 64.1466, -21.9426));
  }
  fs::path later() const { return work / "Later"; }

  // The files the extract script has read, of those listed.
  int filesRead() {
    const std::string answer = program->answer({"probe", "filesRead"});
    return std::atoi(answer.substr(answer.find(' ') + 1).c_str());
  }
  std::vector<std::string> fileAnnotations() {
    std::vector<std::string> titles;
    if (const auto shown = map()) {
      for (const MapAnnotation& annotation : shown->annotations) {
        if (annotation.title.rfind("Pin ", 0) != 0) titles.push_back(annotation.title);
      }
    }
    return titles;
  }
};

TEST_F(SourcesClearedTest, FilesOfClearedSourcesLeaveTheMapAndAreNeverWritten) {
  ASSERT_TRUE(program->waitFor([&] { return filesRead() >= 20; })) << program->log();

  // The sources cleared while the reads go on, as the stored list changes.
  ASSERT_TRUE(program->ok({"defaults", "Sources", "[]"}));
  ASSERT_TRUE(program->waitFor([&] { return program->answer({"probe", "filesRead"}) == "0 0"; }));
  // Another folder added: its file's read is queued behind every read the cleared files queued.
  ASSERT_TRUE(program->ok({"defaults", "Sources", nlohmann::json::array({later().string()}).dump()}));
  ASSERT_TRUE(program->ok({"menu", "View", "Map"}));
  ASSERT_TRUE(program->waitFor([&] { return fileAnnotations() == std::vector<std::string>{"reykjavik.jpg"}; }))
      << ::testing::PrintToString(fileAnnotations().size()) << " file annotations\n" << program->log();

  // Where the cleared files' markers were, a click chooses nothing; an Apply then writes nothing.
  ASSERT_TRUE(showOnMap("-33.8568", "151.2153")) << program->log();
  // The map glides there: a place is clicked once it is shown.
  const auto click = [&](const char* latitude, const char* longitude) {
    return program->waitFor([&] { return program->ok({"mapclick", mapView, latitude, longitude}); });
  };
  ASSERT_TRUE(click("-33.8568", "151.2153"));
  ASSERT_TRUE(program->waitFor([&] { return isShown("?Drop a new pin"); }));
  ASSERT_TRUE(program->ok({"click", "?Drop a new pin"}));
  ASSERT_TRUE(click("-33.858", "151.217"));
  MapAnnotation pin;
  ASSERT_TRUE(program->waitFor([&] {
    const auto shown = map();
    for (const MapAnnotation& annotation : shown ? shown->annotations : std::vector<MapAnnotation>{}) {
      if (annotation.title.rfind("Pin ", 0) == 0) pin = annotation;
    }
    return !pin.title.empty();
  })) << program->log();
  ASSERT_TRUE(program->ok({"click", "applyGPSButton"}));

  // The listed file chosen and given the pin: written after anything the first Apply queued.
  ASSERT_TRUE(program->ok({"menu", "View", "Items"}));
  ASSERT_TRUE(program->waitFor([&] { return program->answer({"rows", itemTable}) == "1"; }));
  ASSERT_TRUE(program->ok({"clickrow", itemTable, "0"}));
  ASSERT_TRUE(program->waitFor([&] { return program->answer({"selected", itemTable}) == "0"; }));
  ASSERT_TRUE(program->ok({"click", "applyGPSButton"}));
  ASSERT_TRUE(program->waitFor([&] { return near(positions(later())["reykjavik.jpg"], pin.latitude, pin.longitude); }))
      << program->log();

  const auto sydney = positions(photos);
  ASSERT_EQ(sydney.size(), static_cast<std::size_t>(photoCount));
  for (const auto& [name, position] : sydney) EXPECT_TRUE(near(position, -33.8568, 151.2153)) << name;
  ASSERT_TRUE(program->ok({"menu", "View", "Map"}));
  EXPECT_TRUE(program->waitFor([&] { return fileAnnotations() == std::vector<std::string>{"reykjavik.jpg"}; }))
      << fileAnnotations().size() << " file annotations";
}

// A file changed outside while it is selected: Reload (Ctrl+R) reads it again, and the info pane
// shows the value read anew without another selection.
TEST_F(EndToEndTest, ReloadShowsTheSelectedFilesValuesReadAgainInTheInfoPane) {
  ASSERT_TRUE(program->waitFor([&] { return tableIsFull(); })) << program->log();
  const auto row = rowOf("location_complete.jpg");
  ASSERT_TRUE(row);
  ASSERT_TRUE(program->ok({"clickrow", itemTable, std::to_string(*row)}));
  ASSERT_TRUE(program->ok({"defaults", "infoPaneCategory", "4"}));
  const std::string infoPane = "@NSTableView";
  const auto city = [&] {
    const int rows = std::atoi(program->answer({"rows", infoPane}).c_str());
    for (int each = 0; each < rows; ++each) {
      if (program->answer({"cell", infoPane, std::to_string(each), "0"}) == "City IPTC") {
        return program->answer({"cell", infoPane, std::to_string(each), "1"});
      }
    }
    return std::string();
  };
  ASSERT_TRUE(program->waitFor([&] { return city() == "Sydney"; })) << city();

  ProgramDriver::outputOf({"perl", PELLORA_EXIFTOOL, "-q", "-overwrite_original", "-IPTC:City=Reloadville",
                           (photos / "location_complete.jpg").string()});
  ASSERT_TRUE(program->ok({"press", "Ctrl+R"}));
  ASSERT_TRUE(program->waitFor([&] { return cell(*row, "City").rfind("Reloadville", 0) == 0; })) << program->log();
  EXPECT_TRUE(program->waitFor([&] { return city() == "Reloadville"; })) << city();
  EXPECT_EQ(program->answer({"selected", itemTable}), std::to_string(*row));
}

}  // namespace
}  // namespace pellora::e2e
