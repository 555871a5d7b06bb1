// The map with its controls, as the window will show it: 50 file markers made from stored values,
// clusters, selected files and two pins, at world, continent and city scale, light and dark.
// PELLORA_KEEP_SNAPSHOTS=1 keeps the pictures in the temporary folder.
#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../catalogue/NodeTesting.h"
#include "PinTesting.h"
#include "views/map/MapDelegate.h"
#include "views/map/MapPlaceLabels.h"
#include "views/map/MapSelectionHost.h"
#include "views/map/MapWallActions.h"
#include "views/map/MapWallControls.h"
#include "catalogue/MetadataStorage.h"
#include "catalogue/Node.h"
#include "location/DataModel.h"
#include "platform/map/BaseMapData.h"
#include "platform/map/MapPlace.h"
#include "platform/qt/ViewImage.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Window.h"

namespace pellora {
namespace {
using platform::LocationCoordinate2D;

class NoActions : public MapWallActions {
 public:
  void switchToPointerMode() override {}
  void switchToRubberBandMode() override {}
  void switchToDropPinMode() override {}
  void switchToSelectPinMode() override {}
  void switchToDeletePinMode() override {}
  void zoomOut() override {}
  void zoomIn() override {}
};

// A photo's GPS values as the extract script stores them, without signs.
std::shared_ptr<Node> storedFile(const std::string& name, LocationCoordinate2D at) {
  const std::string path = "/screen/" + name;
  auto& storage = MetadataStorage::shared();
  storage.storeString(path, MetadataSource::exifTool, "GPSLatitude#", std::to_string(std::fabs(at.latitude)));
  storage.storeString(path, MetadataSource::exifTool, "GPSLongitude#", std::to_string(std::fabs(at.longitude)));
  storage.storeString(path, MetadataSource::exifTool, "GPSLatitudeRef", at.latitude < 0 ? "S" : "N");
  storage.storeString(path, MetadataSource::exifTool, "GPSLongitudeRef", at.longitude < 0 ? "W" : "E");
  return Node::make(name, path, name);
}

// A stack of ten at the Eiffel tower, a spread over Paris, Europe and the world: 50 files.
std::vector<std::shared_ptr<Node>> fixtureFiles() {
  std::vector<std::shared_ptr<Node>> files;
  for (int i = 0; i < 10; ++i) files.push_back(storedFile("IMG_" + std::to_string(100 + i) + ".JPG", {48.8584, 2.2945}));
  for (int i = 0; i < 14; ++i) {
    files.push_back(storedFile("Paris_" + std::to_string(i) + ".HEIC",
                               {48.85 + 0.012 * std::sin(i * 1.7), 2.35 + 0.02 * std::cos(i * 2.3)}));
  }
  const double places[][2] = {{51.5, -0.12},   {52.52, 13.4},   {41.9, 12.5},    {40.4, -3.7},    {59.33, 18.06},
                              {50.85, 4.35},   {47.5, 19.05},   {38.72, -9.14},  {55.68, 12.57},  {45.76, 4.84},
                              {43.3, 5.37},    {53.35, -6.26},  {40.71, -74.0},  {34.05, -118.24}, {-33.87, 151.21},
                              {35.68, 139.69}, {-22.9, -43.2},  {1.35, 103.82},  {-1.29, 36.82},  {19.43, -99.13},
                              {64.15, -21.94}, {-54.8, -68.3},  {30.04, 31.24},  {28.61, 77.2},   {31.23, 121.47},
                              {37.77, -122.42}};
  int n = 0;
  for (const auto& place : places) files.push_back(storedFile("Trip_" + std::to_string(n++) + ".jpg", {place[0], place[1]}));
  return files;
}

const std::vector<platform::MapPlace>& databasePlaces() {
  static const std::vector<platform::MapPlace> places = [] {
    std::optional<std::vector<platform::MapPlace>> answer;
    platform::requestMapPlaces([&](std::vector<platform::MapPlace> found) { answer = std::move(found); });
    QDeadlineTimer deadline(60000);
    while (!answer && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return answer.value_or(std::vector<platform::MapPlace>{});
  }();
  return places;
}

class Host : public MapSelectionHost {
 public:
  bool acceptsFileChoicesOnMap() const override { return true; }
  void selectRowsAccordingToCurrentSelectionVariables() override {}
};

struct Screen {
  testing::QueueHold hold;  // the reads new nodes queue wait, then are dropped

  explicit Screen(bool dark) {
    platform::MapView::setAnimationsEnabled(false);
    platform::Appearance::setDark(dark);
    window.contentView()->addSubview(map);
    controls.placeOver(*map);
    map->setPlaces(databasePlaces());
    const auto files = fixtureFiles();
    model->selectedNodes->setValue({files[15], files[20], files[0]});  // two of the spread, one of the stack
    for (const auto& file : files) delegate->addMarker(file);
    model->pins->setValue({testing::pinAt("Pin 1", 48.8606, 2.3376), testing::pinAt("Pin 2", 48.8530, 2.3499)});
    model->currentPinIndex->setValue(0);
    delegate->syncPinAnnotations();
  }
  ~Screen() {
    platform::Appearance::setDark(false);
    DataCoordinator::shared().queue().cancelAllOperations();  // the reads of the made-up files
  }

  QImage render(const std::string& name) {
    window.contentView()->layoutSubtreeIfNeeded();
    const QImage image = platform::renderImage(window).convertToFormat(QImage::Format_RGB32);
    if (std::getenv("PELLORA_KEEP_SNAPSHOTS") != nullptr) {
      const auto path = std::filesystem::temp_directory_path() / ("pellora-map-screen-" + name + ".png");
      image.save(QString::fromStdString(path.string()));
      std::printf("snapshot: %s\n", path.c_str());
    }
    return image;
  }
  // The pixel a little above a coordinate (in its marker's balloon, below the glyph), in the image's rows.
  QColor balloonAt(const QImage& image, LocationCoordinate2D coordinate) {
    const platform::Point point = map->convertCoordinateToPoint(coordinate, map.get());
    return image.pixelColor(static_cast<int>(std::lround(point.x)),
                            static_cast<int>(std::lround(map->bounds().height() - point.y - 9)));
  }

  platform::Window window{platform::Size{900, 600}};
  std::shared_ptr<platform::MapView> map = std::make_shared<platform::MapView>(platform::Rect(0, 0, 900, 600));
  std::shared_ptr<DataModel> model = std::make_shared<DataModel>();
  Host host;
  std::shared_ptr<MapDelegate> delegate = std::make_shared<MapDelegate>(map, model, &host);
  std::shared_ptr<MapWallControls::ModeVariable> mode =
      std::make_shared<MapWallControls::ModeVariable>(MapOverlayMode::fileSelector);
  NoActions actions;
  MapWallControls controls{mode, actions};
};

// Pixels of the image (rows from the top) within a map rectangle (y up) that are white.
int whitePixelsIn(const QImage& image, const platform::Rect& rect, double mapHeight) {
  int count = 0;
  for (int x = static_cast<int>(rect.minX()); x < static_cast<int>(rect.maxX()); ++x) {
    for (int y = static_cast<int>(mapHeight - rect.maxY()); y < static_cast<int>(mapHeight - rect.minY()); ++y) {
      const QColor c = image.pixelColor(x, y);
      count += c.red() > 240 && c.green() > 240 && c.blue() > 240 ? 1 : 0;
    }
  }
  return count;
}

bool near(QColor a, platform::Color b, int tolerance = 10) {
  const QColor c = QColor::fromRgbF(b.red, b.green, b.blue);
  return std::abs(a.red() - c.red()) <= tolerance && std::abs(a.green() - c.green()) <= tolerance &&
         std::abs(a.blue() - c.blue()) <= tolerance;
}
}  // namespace

// The map names the database's towns, largest first; a map that is gone before they are read
// gets nothing.
TEST(MapScreenRendering, TheMapIsGivenTheDatabasesTownsToName) {
  auto map = std::make_shared<platform::MapView>(platform::Rect(0, 0, 400, 300));
  auto gone = std::make_shared<platform::MapView>(platform::Rect(0, 0, 400, 300));
  loadMapPlaceLabels(gone);
  gone.reset();
  loadMapPlaceLabels(map);
  QDeadlineTimer deadline(60000);
  while (map->places().empty() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  const auto& places = map->places();
  ASSERT_FALSE(places.empty());
  EXPECT_EQ(places.size(), databasePlaces().size());
  EXPECT_TRUE(std::is_sorted(places.begin(), places.end(),
                             [](const auto& a, const auto& b) { return a.population > b.population; }));
  EXPECT_TRUE(std::any_of(places.begin(), places.end(), [](const auto& place) { return place.name == "Paris"; }));
  EXPECT_GE(places.back().population, 15000);
}

TEST(MapScreenRendering, MarkersSitAtTheirCoordinatesAtEveryScaleLightAndDark) {
  struct Scale {
    const char* name;
    platform::CoordinateRegion region;
  };
  const Scale scales[] = {{"world", {{20, 0}, {120, 300}}},
                          {"continent", {{48, 8}, {25, 35}}},
                          {"city", {{48.856, 2.32}, {0.07, 0.11}}}};
  for (const bool dark : {false, true}) {
    Screen screen(dark);
    for (const Scale& scale : scales) {
      SCOPED_TRACE(scale.name);
      screen.map->setRegion(scale.region, false);
      const QImage image = screen.render(std::string(scale.name) + (dark ? "-dark" : "-light"));
      ASSERT_EQ(image.size(), QSize(900, 600));
      // Sydney stands alone at world scale: a grey file marker; at city scale the current pin is green.
      if (std::string(scale.name) == "world") {
        EXPECT_TRUE(near(screen.balloonAt(image, {-33.87, 151.21}), platform::Color::grayColor()));
      }
      if (std::string(scale.name) == "city") {
        EXPECT_TRUE(near(screen.balloonAt(image, {48.8606, 2.3376}), platform::Color::systemGreenColor()));
      }
    }
  }
}

// At continent scale the two pins lie on the cluster of the Paris files: the pin on top shows its
// colour, and the cluster's count badge shows beside it, with no file's title over it.
TEST(MapScreenRendering, PinsLieOverTheClusterAtTheirPlaceWhoseCountStaysInSight) {
  Screen screen(true);
  screen.model->selectedNodes->setValue({});  // the cluster grey, the pins green and orange
  screen.delegate->refreshClusterSelectionStates();
  screen.map->setRegion({{48, 8}, {25, 35}}, false);
  const QImage image = screen.render("pins-over-cluster-dark");
  const auto pin = screen.delegate->pinMarkers().back().pointAnnotation;
  ASSERT_EQ(screen.map->clusterContaining(*pin), nullptr);
  const auto paris = screen.map->clusterContaining(*screen.delegate->markers().front().pointAnnotation);
  ASSERT_NE(paris, nullptr);
  EXPECT_GE(paris->memberAnnotations().size(), 20u);
  EXPECT_TRUE(near(screen.balloonAt(image, pin->coordinate()), platform::Color::systemOrangeColor()));

  // The badge over the cluster's upper right: mostly white, behind its digits.
  const platform::Point tip = screen.map->convertCoordinateToPoint(paris->coordinate(), screen.map.get());
  const platform::Rect badge(tip.x + 2, tip.y + 26, 18, 10);
  EXPECT_GE(whitePixelsIn(image, badge, screen.map->bounds().height()), 80);
}

// A place under the credit or the scale bar gets no label there: the corners look the same as
// without any places.
TEST(MapScreenRendering, PlaceLabelsKeepOffTheCreditAndTheScaleBar) {
  // Both pictures drawn with every level of the map data read.
  for (const auto detail : {platform::MapDetail::coarse, platform::MapDetail::medium, platform::MapDetail::fine}) {
    platform::baseMapData(detail);
  }
  for (const bool dark : {false, true}) {
    platform::Appearance::setDark(dark);
    platform::Window window{platform::Size{900, 600}};
    auto map = std::make_shared<platform::MapView>(platform::Rect(0, 0, 900, 600));
    window.contentView()->addSubview(map);
    map->setRegion({{48, 8}, {25, 35}}, false);
    const auto render = [&] {
      window.contentView()->layoutSubtreeIfNeeded();
      return platform::renderImage(window).convertToFormat(QImage::Format_RGB32);
    };
    const QImage bare = render();
    // Big towns under the credit's left end, on the scale bar, and one in the open.
    const auto at = [&](double x, double y) { return map->convertPointToCoordinate({x, y}, map.get()); };
    map->setPlaces({{"Creditville Centre", at(640, 590), 9'000'000},
                    {"Scaleton", at(20, 20), 9'000'000},
                    {"Openfield", at(450, 300), 9'000'000}});
    const QImage labelled = render();
    platform::Appearance::setDark(false);
    int differing = 0;
    for (const QRect corner : {QRect(590, 0, 310, 18), QRect(0, 560, 120, 40)}) {
      for (int x = corner.left(); x <= corner.right(); ++x) {
        for (int y = corner.top(); y <= corner.bottom(); ++y) differing += bare.pixel(x, y) != labelled.pixel(x, y);
      }
    }
    EXPECT_EQ(differing, 0) << (dark ? "dark" : "light");
    EXPECT_NE(bare, labelled);  // the open one is drawn: the probe sees places
  }
}

}  // namespace pellora
