#include <gtest/gtest.h>

#include <unistd.h>

#include <QColor>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/map/BaseMapData.h"
#include "platform/map/MapDecorations.h"
#include "platform/map/MapView.h"
#include "platform/qt/ViewImage.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Window.h"

using namespace pellora::platform;

namespace {
const Color gray = Color::grayColor();
const Color blue = Color::systemBlueColor();
const Color green = Color::systemGreenColor();
const Color orange = Color::systemOrangeColor();

// Files as grey photo markers that cluster, one of them selected (blue); pins in green and orange.
class PhotoDelegate : public MapViewDelegate {
 public:
  std::shared_ptr<AnnotationView> viewForAnnotation(MapView& map, const std::shared_ptr<Annotation>& annotation) override {
    auto make = [&](const std::string& identifier) {
      auto view = std::dynamic_pointer_cast<MarkerAnnotationView>(map.dequeueReusableAnnotationView(identifier));
      if (!view) view = std::make_shared<MarkerAnnotationView>(annotation, identifier);
      view->setAnnotation(annotation);
      view->setGlyphTintColor(Color::white());
      return view;
    };
    if (dynamic_cast<ClusterAnnotation*>(annotation.get()) != nullptr) {
      auto view = make("MediaCluster");
      view->setGlyphSymbolName("photo.stack");
      view->setMarkerTintColor(gray);
      return view;
    }
    const std::string title = annotation->title();
    if (title.rfind("Pin", 0) == 0) {
      auto view = make("PinnedLocation");
      view->setGlyphSymbolName("mappin.circle.fill");
      view->setMarkerTintColor(title == "Pin 1" ? green : orange);
      view->setTitleVisibility(FeatureVisibility::visible);
      return view;
    }
    auto view = make("MediaMarker");
    view->setGlyphSymbolName("photo");
    view->setMarkerTintColor(title == selected ? blue : gray);
    view->setTitleVisibility(FeatureVisibility::visible);
    view->setClusteringIdentifier("MediaCluster");
    return view;
  }
  std::string selected;
};

// 50 markers: a stack of ten at the Eiffel tower, a spread over Paris, more over Europe and the
// world, and two pins.
std::vector<std::shared_ptr<Annotation>> fixtureAnnotations() {
  std::vector<std::shared_ptr<Annotation>> all;
  auto add = [&](double latitude, double longitude, const std::string& title) {
    all.push_back(std::make_shared<PointAnnotation>(LocationCoordinate2D{latitude, longitude}, title));
  };
  for (int i = 0; i < 10; ++i) add(48.8584, 2.2945, "IMG_" + std::to_string(100 + i) + ".JPG");
  for (int i = 0; i < 14; ++i) {
    add(48.85 + 0.012 * std::sin(i * 1.7), 2.35 + 0.02 * std::cos(i * 2.3), "Paris_" + std::to_string(i) + ".HEIC");
  }
  const double europe[][2] = {{51.5, -0.12}, {52.52, 13.4}, {41.9, 12.5}, {40.4, -3.7}, {59.33, 18.06},
                              {50.85, 4.35}, {47.5, 19.05}, {38.72, -9.14}, {55.68, 12.57}, {45.76, 4.84},
                              {43.3, 5.37},  {53.35, -6.26}};
  int n = 0;
  for (const auto& place : europe) add(place[0], place[1], "Trip_" + std::to_string(n++) + ".jpg");
  const double world[][2] = {{40.71, -74.0}, {34.05, -118.24}, {-33.87, 151.21}, {35.68, 139.69}, {-22.9, -43.2},
                             {1.35, 103.82}, {-1.29, 36.82},   {19.43, -99.13},  {64.15, -21.94}, {-54.8, -68.3},
                             {30.04, 31.24}, {28.61, 77.2}};
  for (const auto& place : world) add(place[0], place[1], "World_" + std::to_string(n++) + ".mov");
  add(48.8606, 2.3376, "Pin 1");
  add(48.8530, 2.3499, "Pin 2");
  return all;
}

struct Screen {
  ~Screen() { Appearance::setDark(false); }

  PhotoDelegate delegate;
  std::shared_ptr<MapView> map = std::make_shared<MapView>(Rect(0, 0, 900, 600));

  explicit Screen(MapAppearance appearance) {
    MapView::setAnimationsEnabled(false);
    Appearance::setDark(appearance == MapAppearance::dark);
    map->setDelegate(&delegate);
  }

  // The map once every level has been read (the first frames draw with what has been).
  QImage render(const std::string& name) {
    for (const MapDetail detail : {MapDetail::coarse, MapDetail::medium, MapDetail::fine}) baseMapData(detail);
    const QImage image = renderImage(*map).convertToFormat(QImage::Format_RGB32);
    if (const char* keep = std::getenv("PELLORA_KEEP_SNAPSHOTS")) {
      const std::filesystem::path path = std::filesystem::temp_directory_path() / ("pellora-map-" + name + ".png");
      image.save(QString::fromStdString(path.string()));
      std::printf("snapshot: %s\n", path.c_str());
      (void)keep;
    }
    return image;
  }

  // The pixel under a coordinate, the map's y-up point turned into the image's rows.
  QColor at(const QImage& image, LocationCoordinate2D coordinate, double dy = 0) {
    const Point point = map->convertCoordinateToPoint(coordinate, map.get());
    return image.pixelColor(static_cast<int>(std::lround(point.x)),
                            static_cast<int>(std::lround(map->bounds().height() - point.y - dy)));
  }
};

QColor qt(Color color) { return QColor::fromRgbF(color.red, color.green, color.blue); }

bool near(QColor a, QColor b, int tolerance = 6) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}
}  // namespace

// The larger places of the geolocation database, as the map shows them.
const std::vector<MapPlace>& databasePlaces() {
  static const std::vector<MapPlace> places = [] {
    std::optional<std::vector<MapPlace>> answer;
    requestMapPlaces([&](std::vector<MapPlace> places) { answer = std::move(places); });
    QDeadlineTimer deadline(60000);
    while (!answer && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return answer.value_or(std::vector<MapPlace>{});
  }();
  return places;
}

TEST(MapRendering, PlacesComeFromTheGeolocationDatabase) {
  const std::vector<MapPlace>& places = databasePlaces();
  ASSERT_GT(places.size(), 10000u);
  const auto paris = std::find_if(places.begin(), places.end(), [](const MapPlace& place) {
    return place.name == "Paris" && std::abs(place.coordinate.latitude - 48.85) < 0.1;
  });
  ASSERT_NE(paris, places.end());
  EXPECT_GT(paris->population, 2'000'000);
  for (const MapPlace& place : places) ASSERT_GE(place.population, 15000) << place.name;
}

TEST(MapRendering, LandAndOceanWhereTheyBelongInBothAppearances) {
  for (const MapAppearance appearance : {MapAppearance::light, MapAppearance::dark}) {
    Screen screen(appearance);
    const MapPalette& palette = MapPalette::forAppearance(appearance);
    screen.map->setRegion({{40, -20}, {60, 90}}, false);
    const QImage image = screen.render(appearance == MapAppearance::light ? "probe-light" : "probe-dark");
    EXPECT_TRUE(near(screen.at(image, {48.7, 2.5}), qt(palette.land)));  // by Paris, clear of its label
    EXPECT_TRUE(near(screen.at(image, {35, -45}), qt(palette.ocean)));  // the mid-Atlantic
    EXPECT_TRUE(near(screen.at(image, {40, -100}), qt(palette.land)));  // Kansas
    EXPECT_TRUE(near(screen.at(image, {25, -45}), qt(palette.ocean)));
  }
}

// With the loader held before any level is read, the first frame is drawn at once (bare ocean)
// without reading a level on the main thread; once the loader goes on, the map asks to be
// redrawn and shows land.
TEST(MapRendering, TheFirstFrameDrawsWithoutWaitingForTheLoader) {
  if (isBaseMapDataRead(MapDetail::coarse)) GTEST_SKIP() << "the map data was read earlier in this process";
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  runOnBaseMapLoader([released] { released.wait(); });
  Screen screen(MapAppearance::light);
  const MapPalette& palette = MapPalette::forAppearance(MapAppearance::light);
  screen.map->setRegion({{40, -20}, {60, 90}}, false);
  QImage image = renderImage(*screen.map).convertToFormat(QImage::Format_RGB32);
  for (const MapDetail detail : {MapDetail::coarse, MapDetail::medium, MapDetail::fine}) {
    EXPECT_FALSE(isBaseMapDataRead(detail));
  }
  EXPECT_TRUE(near(screen.at(image, {40, -100}), qt(palette.ocean)));  // Kansas, not read yet

  release.set_value();
  QDeadlineTimer deadline(60000);
  while (!(isBaseMapDataRead(MapDetail::coarse) && screen.map->needsDisplay()) && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  EXPECT_TRUE(screen.map->needsDisplay());
  image = renderImage(*screen.map).convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(near(screen.at(image, {40, -100}), qt(palette.land)));
}

// Land that crosses the antimeridian (Chukotka, Fiji) fills only where it is, not across the map.
TEST(MapRendering, LandAcrossTheAntimeridianStaysInPlace) {
  Screen screen(MapAppearance::light);
  screen.map->setRegion({{66, 180}, {20, 60}}, false);
  const QImage image = screen.render("antimeridian");
  const MapPalette& palette = MapPalette::forAppearance(MapAppearance::light);
  EXPECT_TRUE(near(screen.at(image, {67, 175}), qt(palette.land)));   // Chukotka, west of 180
  EXPECT_TRUE(near(screen.at(image, {67.5, -178}), qt(palette.land)));  // and east of it
  EXPECT_TRUE(near(screen.at(image, {58, -175}), qt(palette.ocean)));   // the Bering Sea
  EXPECT_TRUE(near(screen.at(image, {58, 178}), qt(palette.ocean)));
}

TEST(MapRendering, AMarkersTipIsAtItsCoordinate) {
  Screen screen(MapAppearance::light);
  screen.map->setDelegate(nullptr);  // the default marker: red, its title shown only when selected
  screen.map->setRegion({{32, -42}, {10, 10}}, false);
  auto marker = std::make_shared<PointAnnotation>(LocationCoordinate2D{32.5, -41.2}, "Marker");
  screen.map->addAnnotation(marker);
  const QImage image = screen.render("tip");
  // Just above the tip the balloon's colour; just below, the ocean.
  EXPECT_TRUE(near(screen.at(image, marker->coordinate(), 3), qt(Color{1.0, 0.23, 0.19, 1}), 40));
  EXPECT_TRUE(near(screen.at(image, marker->coordinate(), -3), qt(MapPalette::forAppearance(MapAppearance::light).ocean)));
}

// The screens to look at: world, continent and city, light and dark (PELLORA_KEEP_SNAPSHOTS).
TEST(MapRendering, RendersTheWorldAContinentAndACityWithMarkers) {
  struct Case {
    const char* name;
    CoordinateRegion region;
  };
  const Case cases[] = {
      {"world", {{20, 10}, {150, 360}}},
      {"continent", {{50, 8}, {30, 40}}},
      {"city", {{48.858, 2.33}, {0.09, 0.14}}},
  };
  for (const MapAppearance appearance : {MapAppearance::light, MapAppearance::dark}) {
    for (const Case& c : cases) {
      Screen screen(appearance);
      screen.delegate.selected = "Paris_3.HEIC";
      screen.map->setPlaces(databasePlaces());
      screen.map->addAnnotations(fixtureAnnotations());
      screen.map->setRegion(c.region, false);
      const QImage image =
          screen.render(std::string(c.name) + (appearance == MapAppearance::light ? "-light" : "-dark"));
      ASSERT_EQ(image.size(), QSize(900, 600));
      int clusters = 0;
      for (const auto& annotation : screen.map->annotations()) {
        clusters += dynamic_cast<ClusterAnnotation*>(annotation.get()) != nullptr ? 1 : 0;
      }
      EXPECT_GE(clusters, 1) << c.name;  // the stack at the Eiffel tower at least
    }
  }
}

// At world scale a marker on a graticule label does not hide it: the label lies over the marker,
// its letters where they are without the marker.
TEST(MapRendering, GraticuleLabelsLieOverMarkers) {
  const CoordinateRegion world{{20, 10}, {150, 360}};
  MapCamera camera;
  camera.setViewSize(Size{900, 600});
  ASSERT_TRUE(camera.setRegion(world));
  const Graticule graticule = graticuleLines(camera);
  const auto meridian = std::find_if(graticule.meridians.begin(), graticule.meridians.end(),
                                     [](const GraticuleLine& line) { return line.at > 300; });
  ASSERT_NE(meridian, graticule.meridians.end());
  // The label's middle, 6 rows below its top 44 rows under the map's top; the marker's balloon
  // (radius 14, its centre 22 points above the tip) is centred there.
  const Point balloon{meridian->at + 3 + 12, 600 - 50};
  for (const MapAppearance appearance : {MapAppearance::light, MapAppearance::dark}) {
    SCOPED_TRACE(appearance == MapAppearance::light ? "light" : "dark");
    const auto render = [&](Point tip, const std::string& name) {
      Screen screen(appearance);
      screen.map->setRegion(world, false);
      screen.map->addAnnotation(std::make_shared<PointAnnotation>(
          screen.map->convertPointToCoordinate(tip, screen.map.get()), "IMG_1.JPG"));
      return screen.render(name + (appearance == MapAppearance::light ? "-light" : "-dark"));
    };
    const QImage bare = render(Point{450, 300}, "graticule-bare");
    const QImage covered = render(Point{balloon.x, balloon.y - 22}, "graticule-covered");
    // The label's letters inside the balloon's round part: pixels of the label's colour laid
    // over what lies around them.
    const Color ink = MapPalette::forAppearance(appearance).graticuleLabel;
    const auto isLetter = [&](QColor pixel, QColor ground) {
      const auto over = [&](double label, int under) { return label * 255 * ink.alpha + under * (1 - ink.alpha); };
      const QColor drawn = QColor::fromRgbF(over(ink.red, ground.red()) / 255, over(ink.green, ground.green()) / 255,
                                            over(ink.blue, ground.blue()) / 255);
      return near(pixel, drawn, 20);
    };
    int letters = 0, kept = 0;
    for (int y = 40; y < 62; ++y) {
      for (int x = static_cast<int>(balloon.x) - 11; x <= static_cast<int>(balloon.x) + 11; ++x) {
        if (std::hypot(x - balloon.x, y - 50) > 11) continue;
        const QColor letter = bare.pixelColor(x, y);
        if (!isLetter(letter, bare.pixelColor(x, 64)) && !isLetter(letter, bare.pixelColor(x, 36))) continue;
        ++letters;
        kept += near(covered.pixelColor(x, y), letter, 30) ? 1 : 0;
      }
    }
    EXPECT_GE(letters, 10) << "no label under the balloon";
    EXPECT_GE(kept, letters * 9 / 10) << "the marker hides the label";
  }
}

// An animated change in a window: what the map answers is the target at once; only the picture eases.
TEST(MapRendering, AnimatedRegionChangesAnswerTheTargetAtOnce) {
  MapView::setAnimationsEnabled(true);
  Window window(Size{600, 400});
  auto map = std::make_shared<MapView>(Rect(0, 0, 600, 400));
  window.contentView()->addSubview(map);
  map->setRegion({{0, 0}, {100, 100}}, false);
  map->setRegion({{48.85, 2.35}, {0.5, 0.5}}, true);
  const CoordinateRegion shown = map->region();
  EXPECT_NEAR(shown.center.latitude, 48.85, 1e-9);
  EXPECT_GE(shown.span.latitudeDelta, 0.5);
  EXPECT_LT(shown.span.latitudeDelta, 0.51);
  const Point paris = map->convertCoordinateToPoint({48.85, 2.35}, map.get());
  EXPECT_NEAR(paris.x, 300, 1e-9);
  EXPECT_FALSE(renderImage(window).isNull());
  MapView::setAnimationsEnabled(false);
}
