#pragma once
// The whole program as a user meets it: started on a virtual display with a copy of fixture files
// in a folder on its command line and no settings, driven through its own window and menus. A
// failing test leaves a picture of the window and the program's log beside ctest's logs.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ProgramDriver.h"

namespace pellora::e2e {

// The item table and the map, as the automation channel names them.
inline const std::string itemTable = "@DragAndDropTableView";
inline const std::string mapView = "@MKMapView";

struct MapAnnotation {
  double latitude = 0;
  double longitude = 0;
  std::string title;
};
struct MapState {
  double latitude = 0, longitude = 0, latitudeSpan = 0, longitudeSpan = 0;
  std::vector<MapAnnotation> annotations;
};

class EndToEndTest : public ::testing::Test {
 protected:
  // The fixture files copied into the folder the program starts with.
  virtual std::vector<std::string> fixtureFiles() const {
    return {"location_complete.jpg", "padded_make.jpg", "gps_empty_references.jpg", "quicktime_gps.mov"};
  }
  // The program started, and variables ("NAME=value") added to its environment (`work` is known by
  // then): the built program unless a test says.
  virtual std::string programPath() const { return PELLORA_PROGRAM; }
  virtual std::vector<std::string> programEnvironment() const { return {}; }
  // The program's command line: the folder of fixture files unless a test says.
  virtual std::vector<std::string> programArguments() const { return {photos.string()}; }
  // Runs once the fixture files are in place, before the program starts.
  virtual void prepareFiles() {}

  void SetUp() override;
  void TearDown() override;

  // `count` copies of a fixture file in `folder`, named "PREFIX_000.jpg" and on.
  static void copiesOf(const std::string& fixture, const std::filesystem::path& folder, const std::string& prefix,
                       int count);
  bool quitsWith(int status);
  // The item table's cell text (a status cell answers its tooltip); empty when it is not shown.
  std::string cell(int row, const std::string& column);
  // The row showing the file of this name, or none.
  std::optional<int> rowOf(const std::string& fileName);
  // Every fixture file has a row and every row's GPS and IPTC states are known.
  bool tableIsFull();
  std::optional<MapState> map();
  // The place typed into the map's search field as a user would, and the map closed in on it.
  bool showOnMap(const std::string& latitude, const std::string& longitude);
  // The view is shown in the window now.
  bool isShown(const std::string& identifier) { return program->ok({"text", identifier}); }

  std::filesystem::path work;
  std::filesystem::path photos;
  std::unique_ptr<ProgramDriver> program;

 public:
  static void failed();

 private:
  std::filesystem::path evidence(const std::string& extension) const;
  void keepPicture();
  void keepLog();

  static inline EndToEndTest* current = nullptr;
  std::string name;
  bool pictureKept = false;
};

}  // namespace pellora::e2e
