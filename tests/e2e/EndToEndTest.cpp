// The program started with a folder of fixture files: its table, map, place search, list output
// and menus, used as a user would.
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "EndToEndFixture.h"

namespace fs = std::filesystem;

namespace pellora::e2e {
namespace {

// The bound is inclusive: near(64.1, 64.14, 0.1) holds, since the difference is 0.04.
bool near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

TEST_F(EndToEndTest, StartsWithTheFolderShowsItsWindowAndQuitsFromTheMenu) {
  const fs::path picture = work / "window.png";
  ASSERT_TRUE(program->ok({"screenshot", picture.string()}));
  // A file over 1000 bytes shows the window was drawn and saved, not merely an empty file created.
  EXPECT_GT(fs::file_size(picture), 1000u);
  // The program's own menu item, as a user chooses it.
  ASSERT_TRUE(program->ok({"menu", "Pellora", "Quit Pellora"}));
  EXPECT_TRUE(quitsWith(0)) << program->log();
  // The files given on the command line are still all there, untouched by reading them.
  EXPECT_EQ(std::distance(fs::directory_iterator(photos), fs::directory_iterator()), 4);
}

TEST_F(EndToEndTest, FillsTheTableAsTheReadsArriveAndShowsAMarkerForAFileWithCoordinates) {
  ASSERT_TRUE(program->waitFor([&] { return tableIsFull(); })) << program->log();
  const auto withCoordinates = rowOf("location_complete.jpg");
  const auto without = rowOf("padded_make.jpg");
  ASSERT_TRUE(withCoordinates && without);
  // rfind at position 0 only tests whether the text starts with the given words, so extra detail
  // after them is allowed.
  EXPECT_EQ(cell(*withCoordinates, "GPSDataAvailable").rfind("Complete GPS", 0), 0u);
  EXPECT_EQ(cell(*withCoordinates, "IPTCDataComplete").rfind("Complete IPTC", 0), 0u);
  EXPECT_EQ(cell(*withCoordinates, "City").substr(0, 6), "Sydney");
  EXPECT_EQ(cell(*without, "GPSDataAvailable").rfind("No GPS", 0), 0u);

  // map returns none until the map view answers, so the wait below also waits for the view to
  // appear.
  ASSERT_TRUE(program->ok({"menu", "View", "Map"}));
  std::optional<MapState> shown;
  ASSERT_TRUE(program->waitFor([&] { return (shown = map()).has_value(); }));
  bool marker = false;
  for (const MapAnnotation& annotation : shown->annotations) {
    // A file without coordinates must have no marker at all, whatever its position in the list.
    EXPECT_NE(annotation.title, "padded_make.jpg");
    if (annotation.title == "location_complete.jpg") {
      marker = true;
      EXPECT_TRUE(near(annotation.latitude, -33.8568, 1e-3) && near(annotation.longitude, 151.2153, 1e-3));
    }
  }
  EXPECT_TRUE(marker);
}

TEST_F(EndToEndTest, FindsAPlaceByNameThroughTheSearchField) {
  ASSERT_TRUE(program->ok({"menu", "View", "Map"}));
  ASSERT_TRUE(program->waitFor([&] { return isShown("@NSSearchField"); }));
  ASSERT_TRUE(program->ok({"type", "@NSSearchField", "Reykjav"}));
  // The proposals come as the user types; Return goes to the first.
  const std::string list = "@NonActivatingTableView";
  // Return is sent only once the first proposal contains the typed text, otherwise it could go to
  // no proposal or an old one.
  ASSERT_TRUE(program->waitFor([&] {
    return std::atoi(program->answer({"rows", list}).c_str()) > 0 &&
           program->answer({"cell", list, "0", "0"}).find("Reykjav") != std::string::npos;
  })) << program->log();
  ASSERT_TRUE(program->ok({"key", "@NSSearchField", "Return"}));
  EXPECT_TRUE(program->waitFor([&] {
    const auto shown = map();
    return shown && near(shown->latitude, 64.14, 0.1) && near(shown->longitude, -21.9, 0.1) && shown->latitudeSpan < 0.1;
  })) << program->log();
  // The search field is emptied once the map has moved to the place.
  EXPECT_TRUE(program->waitFor([&] { return program->answer({"text", "@NSSearchField"}).empty(); }));
  // Going to a place makes no pin: the map still holds the files' markers alone.
  const std::optional<MapState> shown = map();
  ASSERT_TRUE(shown.has_value());
  for (const MapAnnotation& annotation : shown->annotations) EXPECT_EQ(annotation.title.rfind("Pin ", 0), std::string::npos);
}

TEST_F(EndToEndTest, RendersTheListAsJSONThatParsesBack) {
  ASSERT_TRUE(program->waitFor([&] { return tableIsFull(); })) << program->log();
  // The settings a user stores: the columns, then the JSON format.
  ASSERT_TRUE(program->ok({"defaults", "Columns", R"(["name", "absolute_path", "City"])"}));
  ASSERT_TRUE(program->ok({"defaults", "outputFormat", "5"}));
  nlohmann::json list;
  ASSERT_TRUE(program->waitFor([&] {
    // Parsing with exceptions off yields a discarded value for partial or old text, which is no
    // array, so the wait keeps asking; the City check shows the new columns are applied.
    list = nlohmann::json::parse(program->answer({"probe", "outputText"}), nullptr, false);
    return list.is_array() && list.size() == 4 && list[0].contains("City");
  })) << program->answer({"probe", "outputText"});
  std::set<std::string> names;
  for (const auto& file : list) {
    const std::string name = file.at("name").get<std::string>();
    names.insert(name);
    // Each path is the command-line folder joined with the file name, exactly as given.
    EXPECT_EQ(file.at("absolute_path"), (photos / name).string());
    if (name == "location_complete.jpg") {
      EXPECT_EQ(file.at("City"), "Sydney");
    }
    if (name == "padded_make.jpg") {
      // A file without a city gives JSON null, not an empty string.
      EXPECT_TRUE(file.at("City").is_null());
    }
  }
  EXPECT_EQ(names, (std::set<std::string>{"location_complete.jpg", "padded_make.jpg", "gps_empty_references.jpg",
                                          "quicktime_gps.mov"}));
  ASSERT_TRUE(program->ok({"menu", "Pellora", "Quit Pellora"}));
  EXPECT_TRUE(quitsWith(0)) << program->log();
}

TEST_F(EndToEndTest, RefusesRequestsForViewsThatAreNotShown) {
  const std::vector<std::string> reply = program->request({"click", "noSuchView"});
  // An unknown view is answered with "error", and the program still quits normally afterwards.
  EXPECT_EQ(reply.front(), "error");
  ASSERT_TRUE(program->ok({"menu", "Pellora", "Quit Pellora"}));
  EXPECT_TRUE(quitsWith(0)) << program->log();
}

}  // namespace
}  // namespace pellora::e2e
