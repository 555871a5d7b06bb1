/*
 * Checks the base map files and the map decorations. BaseMapData::read loads each resolution of
 * the world file into land, border and coast layers, and reports failure through its error string.
 * The decoration helpers round the scale bar and choose place labels by zoom and overlap. Drawing
 * tests capture output in a RecordingDrawingContext and read back the drawText operations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Resources.h"
#include "platform/map/BaseMapData.h"
#include "platform/map/MapDecorations.h"
#include "platform/map/MapView.h"
#include "platform/ui/RecordingDrawingContext.h"

using namespace pellora::platform;

namespace {
// Maps a resolution level such as "110m" to its world file under the resources directory.
std::filesystem::path mapFile(const std::string& level) {
  return resourcesDirectory() / "map" / ("world-" + level + ".bin");
}
}  // namespace

// Every level has land, borders and coasts, all inside the world: rings that crossed the
// antimeridian were cut there.
TEST(BaseMapData, EachLevelHoldsShapesInsideTheWorld) {
  for (const std::string level : {"110m", "50m", "10m"}) {
    std::string error;
    const auto data = BaseMapData::read(mapFile(level), error);
    ASSERT_TRUE(data) << error;
    EXPECT_GT(data->land.size(), 100u) << level;
    EXPECT_GT(data->borders.size(), 100u) << level;
    EXPECT_GT(data->coasts.size(), 100u) << level;
    for (const auto* layer : {&data->land, &data->borders, &data->coasts}) {
      for (const MapShape& shape : *layer) {
        // Bounds are in the 0 to 1 world range, allowing 1e-6 for rounding; every point of every
        // ring must lie within its shape's bounds.
        EXPECT_GE(shape.minX, -1e-6);
        EXPECT_LE(shape.maxX, 1 + 1e-6);
        for (const auto& ring : shape.rings) {
          for (const auto& point : ring) {
            // ASSERT stops at the first stray point rather than reporting every one.
            ASSERT_GE(point.x, shape.minX - 1e-6);
            ASSERT_LE(point.x, shape.maxX + 1e-6);
          }
        }
      }
    }
  }
}

// A missing path must fail with "cannot open"; truncated copies of the smallest file must fail
// with "damaged".
TEST(BaseMapData, RejectsMissingAndDamagedFiles) {
  std::string error;
  EXPECT_FALSE(BaseMapData::read("/nonexistent/world.bin", error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);

  std::ifstream source(mapFile("110m"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(source)), {});
  const std::filesystem::path damaged = std::filesystem::temp_directory_path() / "pellora-map-damaged.bin";
  // Cutting to 4 bytes, to half the file and to all but the last byte breaks it near the start, in
  // the middle and at the very end.
  for (const std::size_t length : {std::size_t{4}, bytes.size() / 2, bytes.size() - 1}) {
    // The temporary stream closes at the end of the statement, so the bytes are written before
    // read opens the file.
    std::ofstream(damaged, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(length));
    error.clear();
    EXPECT_FALSE(BaseMapData::read(damaged, error)) << length;
    EXPECT_NE(error.find("damaged"), std::string::npos);
  }
  std::filesystem::remove(damaged);
}

TEST(MapDecorations, ScaleBarLengths) {
  struct Case {
    double maximum;
    double length;
    const char* text;
  };
  // roundScaleLength picks a round length no longer than the maximum: 260 gives 200, 999 gives
  // 500, and 1000 is already round. From 1000 metres on, the text is in kilometres.
  for (const Case c : {Case{180, 100, "100 m"}, Case{260, 200, "200 m"}, Case{999, 500, "500 m"},
                       Case{1000, 1000, "1 km"}, Case{7300000, 5000000, "5000 km"}}) {
    EXPECT_DOUBLE_EQ(roundScaleLength(c.maximum), c.length) << c.maximum;
    EXPECT_EQ(scaleLengthText(c.length), c.text);
  }
}

// Larger places first; smaller ones only when zoomed in; a label never covers another.
TEST(MapDecorations, PlacesShowByZoomWithoutOverlap) {
  // Big and Beside stand about 0.001 degrees apart, so their labels overlap here and the smaller
  // Beside never shows. Small, far smaller than Big, appears only when zoomed in.
  const std::vector<MapPlace> places{{"Big", {48.85, 2.35}, 10'000'000},
                                     {"Beside", {48.851, 2.351}, 9'000'000},
                                     {"Small", {48.95, 2.2}, 50'000}};
  auto drawn = [&](double span) {
    MapCamera camera;
    camera.setViewSize(Size{800, 600});
    camera.setRegion({{48.9, 2.3}, {span, span}});
    RecordingDrawingContext context;
    paintPlaces(context, camera, MapPalette::forAppearance(MapAppearance::light), places);
    std::vector<std::string> names;
    for (const std::string& operation : context.operations()) {
      // Takes the last space-separated word of each drawText operation, which is the whole name
      // for these one-word labels.
      if (operation.rfind("drawText", 0) == 0) names.push_back(operation.substr(operation.rfind(' ') + 1));
    }
    return names;
  };
  EXPECT_EQ(drawn(60), (std::vector<std::string>{"Big"}));           // "Beside" would overlap
  EXPECT_EQ(drawn(0.5), (std::vector<std::string>{"Big", "Small"}));  // still overlapping
  // At 0.002 degrees around 48.9, 2.3, all three places lie outside the view.
  EXPECT_EQ(drawn(0.002).size(), 0u);                                // all off the view
}

// Place labels give way to markers and their titles.
TEST(MapView, PlaceLabelsGiveWayToMarkers) {
  auto map = std::make_shared<MapView>(Rect(0, 0, 800, 600));
  // Big sits where the marker will go, while Far lies well away from it.
  map->setPlaces({{"Big", {48.85, 2.35}, 10'000'000}, {"Far", {40, -20}, 10'000'000}});
  map->setRegion({{45, -10}, {30, 30}}, false);
  auto texts = [&] {
    RecordingDrawingContext context;
    {
      DrawingContext::Scope scope(context);
      map->draw(map->bounds());
    }
    std::vector<std::string> names;
    for (const std::string& operation : context.operations()) {
      if (operation.rfind("drawText", 0) == 0) names.push_back(operation.substr(operation.rfind(' ') + 1));
    }
    return names;
  };
  auto has = [](const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  EXPECT_TRUE(has(texts(), "Big"));
  const auto photo = std::make_shared<PointAnnotation>(LocationCoordinate2D{48.85, 2.35}, "Photo");
  map->addAnnotation(photo);
  map->selectAnnotation(photo, false);  // the default marker shows its title while selected
  const auto names = texts();
  // Only the label under the selected marker and its title is dropped; Far still shows.
  EXPECT_FALSE(has(names, "Big"));
  EXPECT_TRUE(has(names, "Far"));
  EXPECT_TRUE(has(names, "Photo"));
}

// Exactly one operation must carry mapCredit, and exactly one drawText must read in kilometres:
// the scale bar at a 50 degree span.
TEST(MapView, DrawsTheCreditAndTheScaleBar) {
  auto map = std::make_shared<MapView>(Rect(0, 0, 600, 400));
  map->setRegion({{0, 0}, {50, 50}}, false);
  RecordingDrawingContext context;
  {
    DrawingContext::Scope scope(context);
    map->draw(map->bounds());
  }
  int credits = 0, scales = 0;
  for (const std::string& operation : context.operations()) {
    if (operation.find(mapCredit) != std::string::npos) ++credits;
    if (operation.rfind("drawText", 0) == 0 && operation.find(" km") != std::string::npos) ++scales;
  }
  EXPECT_EQ(credits, 1);
  EXPECT_EQ(scales, 1);
}
