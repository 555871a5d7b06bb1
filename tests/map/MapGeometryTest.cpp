#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/map/MapCamera.h"
#include "platform/map/MapDecorations.h"
#include "platform/map/MapView.h"
#include "platform/map/Mercator.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Event.h"
#include "platform/ui/View.h"

using namespace pellora::platform;

namespace {
MapCamera cameraOfSize(double width, double height) {
  MapCamera camera;
  camera.setViewSize(Size{width, height});
  return camera;
}

}  // namespace

TEST(Mercator, RoundTripsAndKnownPoints) {
  struct Case {
    double latitude, longitude, x, y;
  };
  const Case cases[] = {
      {0, 0, 0.5, 0.5},
      {0, -180, 0, 0.5},
      {mercator::maximumLatitude, 0, 0.5, 0},
      {-mercator::maximumLatitude, 90, 0.75, 1},
      {48.8566, 2.3522, 0.506534, 0.344028},
  };
  for (const Case& c : cases) {
    const mercator::WorldPoint point = mercator::project({c.latitude, c.longitude});
    EXPECT_NEAR(point.x, c.x, 1e-6) << c.latitude << " " << c.longitude;
    EXPECT_NEAR(point.y, c.y, 1e-6) << c.latitude << " " << c.longitude;
    const LocationCoordinate2D back = mercator::unproject(point);
    EXPECT_NEAR(back.latitude, c.latitude, 1e-9);
    EXPECT_NEAR(back.longitude, c.longitude, 1e-9);
  }
  // Beyond the square world: clamped to its edge.
  EXPECT_NEAR(mercator::yForLatitude(89), 0, 1e-12);
  EXPECT_DOUBLE_EQ(mercator::wrapLongitude(190), -170);
  EXPECT_DOUBLE_EQ(mercator::wrapLongitude(-190), 170);
  EXPECT_DOUBLE_EQ(mercator::wrapLongitude(180), -180);
}

// A fitted region holds the request on both axes and matches it on at least one.
TEST(MapCamera, FitContainsTheRequest) {
  struct Case {
    double width, height, latitude, longitude, latitudeDelta, longitudeDelta;
  };
  const Case cases[] = {
      {800, 600, 48.85, 2.35, 0.01, 0.01},  {800, 600, 0, 0, 20, 80},     {300, 900, -33.9, 151.2, 1, 1},
      {1000, 400, 60, -100, 30, 10},        {640, 480, 10, 179.99, 2, 5}, {800, 600, 45, 7, 0.0005, 0.0005},
  };
  for (const Case& c : cases) {
    MapCamera camera = cameraOfSize(c.width, c.height);
    ASSERT_TRUE(camera.setRegion({{c.latitude, c.longitude}, {c.latitudeDelta, c.longitudeDelta}}));
    const CoordinateRegion shown = camera.region();
    EXPECT_NEAR(shown.center.latitude, c.latitude, 1e-9);
    EXPECT_NEAR(shown.center.longitude, c.longitude, 1e-9);
    EXPECT_GE(shown.span.longitudeDelta, c.longitudeDelta - 1e-9);
    // The request's north and south edges lie inside the view.
    const double north = camera.pointForCoordinate({c.latitude + c.latitudeDelta / 2, c.longitude}).y;
    const double south = camera.pointForCoordinate({c.latitude - c.latitudeDelta / 2, c.longitude}).y;
    EXPECT_LE(north, c.height + 1e-6);
    EXPECT_GE(south, -1e-6);
    const bool widthMatches = std::abs(shown.span.longitudeDelta - c.longitudeDelta) < 1e-6;
    const bool heightMatches = std::abs(north - c.height) < 1e-6 || std::abs(south) < 1e-6;
    EXPECT_TRUE(widthMatches || heightMatches) << c.latitude << " " << c.longitude;
  }
}

TEST(MapCamera, RejectsInvalidRegionsAndClampsSpans) {
  MapCamera camera = cameraOfSize(800, 600);
  ASSERT_TRUE(camera.setRegion({{10, 20}, {5, 5}}));
  const CoordinateRegion before = camera.region();
  const CoordinateRegion invalid[] = {
      {{NAN, 0}, {1, 1}}, {{0, INFINITY}, {1, 1}}, {{95, 0}, {1, 1}}, {{0, 200}, {1, 1}},
      {{0, 0}, {NAN, 1}}, {{0, 0}, {1, -1}},       {{0, 0}, {0, 1}},
  };
  for (const CoordinateRegion& region : invalid) {
    EXPECT_FALSE(camera.setRegion(region));
    EXPECT_EQ(camera.region(), before);
  }
  const auto clamped = MapCamera::sanitized({{89, 180}, {1e-9, 500}});
  ASSERT_TRUE(clamped);
  EXPECT_DOUBLE_EQ(clamped->center.latitude, mercator::maximumLatitude);
  EXPECT_DOUBLE_EQ(clamped->center.longitude, -180);
  EXPECT_DOUBLE_EQ(clamped->span.latitudeDelta, 0.0005);
  EXPECT_DOUBLE_EQ(clamped->span.longitudeDelta, 360);
}

// Points and coordinates convert both ways, and the copy nearest the centre is the one shown.
TEST(MapCamera, ConversionsInvertAndWrapAcrossTheAntimeridian) {
  MapCamera camera = cameraOfSize(800, 600);
  ASSERT_TRUE(camera.setRegion({{0, 179}, {20, 20}}));
  struct Case {
    double latitude, longitude;
  };
  for (const Case c : {Case{0, 179}, Case{5, -179}, Case{-8, 171}, Case{3.3, -170.5}}) {
    const Point point = camera.pointForCoordinate({c.latitude, c.longitude});
    EXPECT_GT(point.x, 0);
    EXPECT_LT(point.x, 800);  // -179 shows east of 179, not a world away
    const LocationCoordinate2D back = camera.coordinateForPoint(point);
    EXPECT_NEAR(back.latitude, c.latitude, 1e-9);
    EXPECT_NEAR(back.longitude, c.longitude, 1e-9);
    const Point again = camera.pointForCoordinate(back);
    EXPECT_NEAR(again.x, point.x, 1e-9);
    EXPECT_NEAR(again.y, point.y, 1e-9);
  }
  EXPECT_LT(camera.pointForCoordinate({0, 179}).x, camera.pointForCoordinate({0, -179}).x);
}

TEST(MapView, KeepsTheLastRequestAndAppliesARegionSetBeforeItHasASize) {
  auto map = std::make_shared<MapView>();
  EXPECT_FALSE(map->lastRequestedRegion());
  map->setRegion({{48.8584, 2.2945}, {0.01, 0.01}}, true);
  ASSERT_TRUE(map->lastRequestedRegion());
  EXPECT_EQ(*map->lastRequestedRegion(), (CoordinateRegion{{48.8584, 2.2945}, {0.01, 0.01}}));
  map->setRegion({{200, 300}, {1, 1}}, false);  // rejected: nothing changes
  EXPECT_EQ(map->lastRequestedRegion()->center.latitude, 48.8584);

  map->setFrame(Rect(0, 0, 800, 600));
  const CoordinateRegion shown = map->region();
  EXPECT_NEAR(shown.center.latitude, 48.8584, 1e-9);
  // The view is wider than tall: the height fits (the larger half of the request, in Mercator).
  EXPECT_GE(shown.span.latitudeDelta, 0.01);
  EXPECT_NEAR(shown.span.latitudeDelta, 0.01, 1e-6);
  EXPECT_GT(shown.span.longitudeDelta, 0.01);
}

// Conversions go through the tree: a point in another view maps to the same coordinate.
TEST(MapView, ConvertsRelativeToAnotherView) {
  auto root = std::make_shared<View>(Rect(0, 0, 1000, 800));
  auto map = std::make_shared<MapView>(Rect(100, 50, 800, 600));
  root->addSubview(map);
  map->setRegion({{45, 7}, {10, 10}}, false);
  const LocationCoordinate2D coordinate{46.2, 6.1};
  const Point inRoot = map->convertCoordinateToPoint(coordinate, root.get());
  const Point inMap = map->convertCoordinateToPoint(coordinate, map.get());
  EXPECT_NEAR(inRoot.x, inMap.x + 100, 1e-9);
  EXPECT_NEAR(inRoot.y, inMap.y + 50, 1e-9);
  const LocationCoordinate2D back = map->convertPointToCoordinate(inRoot, root.get());
  EXPECT_NEAR(back.latitude, coordinate.latitude, 1e-9);
  EXPECT_NEAR(back.longitude, coordinate.longitude, 1e-9);
  // The centre of the map is the region's centre.
  const LocationCoordinate2D centre = map->convertPointToCoordinate(Point{500, 350}, root.get());
  EXPECT_NEAR(centre.latitude, 45, 1e-9);
  EXPECT_NEAR(centre.longitude, 7, 1e-9);
}

// Without an owner that takes them, the wheel and a pinch zoom around the pointer: the coordinate
// under it stays there; zooming never leaves the scales a region can have.
TEST(MapView, WheelAndPinchZoomAroundThePointer) {
  auto map = std::make_shared<MapView>(Rect(0, 0, 800, 600));
  map->setRegion({{40, 10}, {20, 20}}, false);
  const Point pointer{600, 150};
  Event event;
  event.locationInWindow = pointer;
  struct Case {
    EventType type;
    double amount;  // wheel points or pinch magnification
    bool zoomsIn;
  };
  for (const Case c : {Case{EventType::scrollWheel, 30, true}, Case{EventType::scrollWheel, -90, false},
                       Case{EventType::magnify, 0.5, true}, Case{EventType::magnify, -0.3, false}}) {
    const auto held = map->convertPointToCoordinate(pointer, map.get());
    const double span = map->region().span.longitudeDelta;
    event.type = c.type;
    event.scrollingDeltaY = c.type == EventType::scrollWheel ? c.amount : 0;
    event.magnification = c.type == EventType::magnify ? c.amount : 0;
    c.type == EventType::scrollWheel ? map->scrollWheel(event) : map->magnify(event);
    EXPECT_EQ(map->region().span.longitudeDelta < span, c.zoomsIn);
    const auto now = map->convertPointToCoordinate(pointer, map.get());
    EXPECT_NEAR(now.latitude, held.latitude, 1e-6);
    EXPECT_NEAR(now.longitude, held.longitude, 1e-6);
  }
  event.type = EventType::scrollWheel;
  event.scrollingDeltaY = -100000;
  map->scrollWheel(event);
  EXPECT_NEAR(map->region().span.longitudeDelta, 360, 1e-6) << "never smaller than the whole world";
  event.scrollingDeltaY = 100000;
  map->scrollWheel(event);
  EXPECT_GE(map->region().span.longitudeDelta, 0.0005 * 0.999) << "never closer than the smallest span";
}

// Wherever a region or a zoom takes it, the view shows no more than the world: near a pole its
// edge stops at the world's; a view taller than the world keeps the world in its middle. Far from
// the poles the centre stays where it was asked to be.
TEST(MapCamera, TheViewStaysOnTheWorld) {
  struct Case {
    double width, height, latitude, span;
  };
  const Case cases[] = {{800, 600, 85, 0.01}, {800, 600, -84.9, 0.5}, {800, 600, 80, 40},
                        {800, 600, -70, 90},  {300, 900, 60, 20},     {800, 600, 20, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.latitude);
    MapCamera camera = cameraOfSize(c.width, c.height);
    ASSERT_TRUE(camera.setRegion({{c.latitude, 30}, {c.span, c.span}}));
    for (int step = 0; step < 14; ++step) {
      const double top = camera.worldForPoint({0, c.height}).y;
      const double bottom = camera.worldForPoint({0, 0}).y;
      if (bottom - top <= 1) {
        EXPECT_GE(top, -1e-9) << step;
        EXPECT_LE(bottom, 1 + 1e-9) << step;
      } else {
        EXPECT_NEAR(camera.center().y, 0.5, 1e-9) << step;
      }
      if (std::abs(c.latitude) < 60 && step == 0) {
        EXPECT_NEAR(camera.centerCoordinate().latitude, c.latitude, 1e-9);
      }
      camera.zoom(0.5, Point{c.width / 2, c.height / 2});
    }
  }
}

// Places shown whole between the rooms, in short wide maps and tall narrow ones: far north and far
// south (the world narrower than the map where its width leaves them no room), around the Pacific
// across the antimeridian (fitted the short way round, not as the whole world), and all round the
// world (the world narrower and lower than a tall map); dragging or zooming out from there keeps
// the scale rather than zooming in.
TEST(MapCamera, ShowsPointsWholeTheShortWayRound) {
  struct Places {
    const char* name;
    std::vector<LocationCoordinate2D> coordinates;
    std::optional<double> centreLongitude;  // midway along the shortest arc that holds them
  };
  const Places sets[] = {
      {"north and south", {{64.15, -21.94}, {-33.87, 151.21}}, 64.635},
      {"across the antimeridian",
       {{61.22, -149.90}, {-13.83, -171.76}, {-21.14, -175.20}, {-18.14, 178.44}, {-77.85, 166.67}},
       -171.615},
      {"all round", {{0, 0}, {10, 120}, {-10, -120}, {50, 179}}, std::nullopt},
  };
  const MapCamera::Room room{104, 56, 60};
  for (const Places& set : sets) {
    std::vector<mercator::WorldPoint> points;
    for (const auto& coordinate : set.coordinates) points.push_back(mercator::project(coordinate));
    for (const Size size : {Size{900, 600}, Size{700, 250}, Size{1000, 400}, Size{420, 640}, Size{220, 480}}) {
      SCOPED_TRACE(testing::Message() << set.name << ", " << size.width << " x " << size.height);
      MapCamera camera = cameraOfSize(size.width, size.height);
      camera.showWorldPoints(points, room, 0.01);
      for (const auto& coordinate : set.coordinates) {
        const Point at = camera.pointForCoordinate(coordinate);  // y up
        EXPECT_LE(at.y, size.height - room.above + 1e-6) << coordinate.longitude;
        EXPECT_GE(at.y, room.below - 1e-6) << coordinate.longitude;
        EXPECT_GE(at.x, room.side - 1e-6) << coordinate.longitude;
        EXPECT_LE(at.x, size.width - room.side + 1e-6) << coordinate.longitude;
      }
      if (set.centreLongitude) {
        EXPECT_NEAR(camera.region().center.longitude, *set.centreLongitude, 0.01);
      }
      const double fitted = camera.scale();
      camera.setCenterAndScale(camera.center(), fitted);  // as a drag does
      EXPECT_EQ(camera.scale(), fitted);
      camera.zoom(0.5, Point{size.width / 2, size.height / 2});
      EXPECT_DOUBLE_EQ(camera.scale(), std::max(fitted / 2, std::min(fitted, size.width)));
    }
  }
}

// From the world to the closest zoom, in a narrow map and a wide one, two meridians stand at least
// their labels' width apart: labels along the edge never run into each other; also where a short
// map shows the world narrower than itself.
TEST(MapGraticule, MeridianLabelsNeverMeet) {
  struct Case {
    double width, height;
    bool shortFit;  // fitted to places near both poles: the world narrower than the map
  };
  for (const Case c : {Case{320, 600, false}, Case{450, 600, false}, Case{900, 600, false}, Case{1600, 600, false},
                       Case{1600, 250, true}}) {
    const double width = c.width;
    MapCamera camera = cameraOfSize(width, c.height);
    if (c.shortFit) {
      camera.showWorldPoints({mercator::project({80, 0}), mercator::project({-80, 0})}, {104, 56, 60}, 0.01);
      ASSERT_LT(camera.scale(), width / 4);
    } else {
      ASSERT_TRUE(camera.setRegion({{34.99, 135.75}, {120, 120}}));
    }
    for (int zoom = 0; zoom < 40; ++zoom) {
      const Graticule graticule = graticuleLines(camera);
      for (std::size_t i = 1; i < graticule.meridians.size(); ++i) {
        const auto& previous = graticule.meridians[i - 1];
        const double room = graticule.meridians[i].at - previous.at;
        EXPECT_GE(room, TextLayout::boundingSize(previous.label, Font::systemFont(10)).width + 6)
            << width << " wide, " << previous.label << " beside " << graticule.meridians[i].label;
      }
      camera.zoom(1.6, Point{width / 2, c.height / 2});
    }
    EXPECT_LE(camera.region().span.longitudeDelta, 2 * MapCamera::smallestSpan * width / c.height) << "reached the closest zoom";
  }
}

// From the world to the street, each graticule line is labelled once, and its label reads back as
// the line's degrees: neighbours never share a label.
TEST(MapGraticule, EachLineHasItsOwnLabelAtEveryScale) {
  struct Case {
    double span;
    const char* firstMeridian;  // the label of the first meridian in view
  };
  const Case cases[] = {{300, "150°W"}, {30, "10°W"}, {1, "5.4°E"}, {0.04, "6.06°E"}, {0.01, "6.075°E"}, {0.004, "6.078°E"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.span);
    MapCamera camera = cameraOfSize(900, 600);
    ASSERT_TRUE(camera.setRegion({{46.2, 6.08}, {c.span * 600 / 900, c.span}}));
    const Graticule graticule = graticuleLines(camera);
    ASSERT_GE(graticule.meridians.size(), 3u);
    EXPECT_EQ(graticule.meridians.front().label, c.firstMeridian);
    for (const auto* lines : {&graticule.meridians, &graticule.parallels}) {
      for (std::size_t i = 1; i < lines->size(); ++i) {
        EXPECT_NE((*lines)[i].label, (*lines)[i - 1].label) << (*lines)[i].label;
      }
    }
    for (const auto& meridian : graticule.meridians) {
      const double degrees = std::stod(meridian.label) * (meridian.label.back() == 'W' ? -1 : 1);
      const double at = camera.coordinateForPoint({meridian.at, 300}).longitude;
      EXPECT_NEAR(std::remainder(degrees - at, 360.0), 0, 1e-6) << meridian.label;
    }
  }
}
