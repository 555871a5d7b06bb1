/*
 * Exercises MapView's annotation layer through a recording delegate: points are added, grouped
 * into ClusterAnnotation objects when their views share a clustering identifier and lie close on
 * screen, selected, drawn and hit-tested. The fixture builds an 800 by 600 map and attaches the
 * delegate before setting a region. Each test reads results back through the map's queries, such
 * as annotations(), clusterContaining, viewForAnnotation and selectedAnnotations, or through the
 * delegate's log and counters. In the first test, the cluster follows the plain annotations in
 * annotations().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/MainQueue.h"
#include "platform/core/PumpedMainExecutor.h"
#include "platform/map/MapView.h"
#include "platform/ui/Event.h"
#include "platform/ui/RecordingDrawingContext.h"

using namespace pellora::platform;

namespace {
// Markers that cluster under "media" unless the title says "pin"; writes down what it is told.
class RecordingDelegate : public MapViewDelegate {
 public:
  // Returns nullptr for a PointAnnotation titled "foreign" while foreignGetsDefault is set, so the
  // map falls back to its own marker. Otherwise it picks a reuse identifier: "cluster" for a
  // ClusterAnnotation, "pin" for a "pin" title, else "marker". It then rebinds a pooled view of
  // that identifier or builds a new one.
  std::shared_ptr<AnnotationView> viewForAnnotation(MapView& map, const std::shared_ptr<Annotation>& annotation) override {
    ++asked;
    if (foreignGetsDefault && dynamic_cast<PointAnnotation*>(annotation.get()) != nullptr &&
        annotation->title() == "foreign") {
      return nullptr;
    }
    const bool cluster = dynamic_cast<ClusterAnnotation*>(annotation.get()) != nullptr;
    const std::string identifier = cluster ? "cluster" : annotation->title() == "pin" ? "pin" : "marker";
    // The cast yields null both when the pool has nothing and when the pooled view is not a
    // MarkerAnnotationView; both cases build a fresh view below.
    auto view = std::dynamic_pointer_cast<MarkerAnnotationView>(map.dequeueReusableAnnotationView(identifier));
    if (view) {
      ++reused;
      // A pooled view still refers to its previous annotation, so it is rebound before being
      // returned.
      view->setAnnotation(annotation);
    } else {
      view = std::make_shared<MarkerAnnotationView>(annotation, identifier);
    }
    // Only "marker" views get the "media" identifier. Pin and cluster views get none, which keeps
    // the two "pin" points apart even at the same coordinate.
    if (identifier == "marker") view->setClusteringIdentifier("media");
    return view;
  }
  void didSelectAnnotationView(MapView&, AnnotationView& view) override { log.push_back("select " + name(view)); }
  void didDeselectAnnotationView(MapView&, AnnotationView& view) override { log.push_back("deselect " + name(view)); }
  // Returns true for each event, taking it, and records only its type for
  // PointerAndWheelEventsGoToTheDelegate.
  bool mapViewEvent(MapView&, const Event& event) override {
    events.push_back(event.type);
    return true;
  }
  // Names a view by its annotation's title, or "?" when it has none, so log entries read like
  // "select a".
  static std::string name(const AnnotationView& view) {
    const auto annotation = view.annotation();
    return annotation ? annotation->title() : "?";
  }

  int asked = 0;
  // Counts views taken from the map's pool; the zoom-in test expects it to rise once a split
  // cluster's members need views again.
  int reused = 0;
  // When set, "foreign" points are left to the map's default marker.
  bool foreignGetsDefault = false;
  std::vector<std::string> log;
  std::vector<EventType> events;
};

// The default title "m" makes the point an ordinary "media" marker in RecordingDelegate.
std::shared_ptr<PointAnnotation> point(double latitude, double longitude, std::string title = "m") {
  return std::make_shared<PointAnnotation>(LocationCoordinate2D{latitude, longitude}, std::move(title));
}

class MapAnnotations : public testing::Test {
 protected:
  // Each test starts from a 40 by 40 degree region centred at 48.85, 2.35, so a point there lands
  // on the view's centre, 400 by 300.
  void SetUp() override {
    map = std::make_shared<MapView>(Rect(0, 0, 800, 600));
    map->setDelegate(&delegate);
    map->setRegion({{48.85, 2.35}, {40, 40}}, false);
  }
  // Filters the map's annotations down to its clusters; an empty result means no cluster exists
  // right now.
  std::vector<std::shared_ptr<ClusterAnnotation>> clusters() const {
    std::vector<std::shared_ptr<ClusterAnnotation>> found;
    for (const auto& annotation : map->annotations()) {
      if (auto cluster = std::dynamic_pointer_cast<ClusterAnnotation>(annotation)) found.push_back(cluster);
    }
    return found;
  }

  RecordingDelegate delegate;
  std::shared_ptr<MapView> map;
};
}  // namespace

// Four points, of which c and d share a coordinate, plus a second add of a, give five entries: a,
// b, c, d, then one cluster of c and d.
TEST_F(MapAnnotations, ListsAddedAnnotationsInOrderThenClusters) {
  auto a = point(10, 10, "a"), b = point(-20, 30, "b");
  auto c = point(48.85, 2.35, "c"), d = point(48.85, 2.35, "d");
  map->addAnnotations({a, b, c, d});
  map->addAnnotation(a);  // already there
  const auto all = map->annotations();
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0], a);
  EXPECT_EQ(all[3], d);
  auto cluster = std::dynamic_pointer_cast<ClusterAnnotation>(all[4]);
  ASSERT_TRUE(cluster);
  EXPECT_EQ(cluster->memberAnnotations(), (std::vector<std::shared_ptr<Annotation>>{c, d}));
  EXPECT_EQ(cluster->title(), "2 items");
  // A clustered member is shown only through its cluster's view.
  EXPECT_EQ(map->viewForAnnotation(*c), nullptr);  // a member has no view of its own
  ASSERT_NE(map->viewForAnnotation(*cluster), nullptr);
  EXPECT_EQ(map->viewForAnnotation(*cluster)->reuseIdentifier(), "cluster");
  EXPECT_EQ(map->clusterContaining(*d), cluster);

  // With c gone, d stands alone: the cluster dissolves, d gets its own view, and a, b and d
  // remain.
  map->removeAnnotation(c);
  EXPECT_TRUE(clusters().empty());
  EXPECT_NE(map->viewForAnnotation(*d), nullptr);
  EXPECT_EQ(map->annotations().size(), 3u);
}

// The same coordinate clusters at every scale; annotations without an identifier never do.
TEST_F(MapAnnotations, ClustersByIdentifierAndDistance) {
  struct Case {
    double latitudeDelta;
    bool nearPairClusters;  // 0.1 degrees apart
  };
  auto same1 = point(45, 7), same2 = point(45, 7);
  auto near1 = point(40, 0), near2 = point(40.1, 0.1);
  auto pin1 = point(45, 7, "pin"), pin2 = point(45, 7, "pin");
  map->addAnnotations({same1, same2, near1, near2, pin1, pin2});
  // At a 100 degree span, the 0.1 degree pair is under a point apart on the 800-point width and
  // clusters. At 1 degree and closer it stands far enough apart to stay separate.
  for (const Case c : {Case{100, true}, Case{1, false}, Case{0.001, false}}) {
    map->setRegion({{45, 7}, {c.latitudeDelta, c.latitudeDelta}}, false);
    EXPECT_NE(map->clusterContaining(*same1), nullptr) << c.latitudeDelta;
    EXPECT_EQ(map->clusterContaining(*same1), map->clusterContaining(*same2));
    EXPECT_EQ(map->clusterContaining(*pin1), nullptr);
    EXPECT_EQ(map->clusterContaining(*pin2), nullptr);
    EXPECT_EQ(map->clusterContaining(*near1) != nullptr, c.nearPairClusters) << c.latitudeDelta;
  }
}

// Selects a two-member cluster. Changes that keep its members together must keep the same cluster,
// view and selection; zooming until they part must remove it.
TEST_F(MapAnnotations, AClusterKeepsItsIdentityWhileItsMembersStayAndSplitsWhenZoomedIn) {
  auto a = point(45, 7, "a"), b = point(45.5, 7.5, "b"), far = point(-30, 100, "far");
  map->addAnnotations({a, b, far});
  map->setRegion({{45, 7}, {60, 60}}, false);
  const auto cluster = map->clusterContaining(*a);
  ASSERT_TRUE(cluster);
  map->selectAnnotation(cluster, false);
  AnnotationView* view = map->viewForAnnotation(*cluster);

  // Other changes (another annotation, a small pan, another scale) keep the same object and view.
  map->addAnnotation(point(-10, -60, "other"));
  map->setCenterCoordinate({44, 8}, false);
  map->setRegion({{45, 7}, {50, 50}}, false);
  EXPECT_EQ(map->clusterContaining(*a), cluster);
  EXPECT_EQ(map->viewForAnnotation(*cluster), view);
  EXPECT_EQ(map->selectedAnnotations(), (std::vector<std::shared_ptr<Annotation>>{cluster}));
  // A member that moves keeps the cluster and moves its centre.
  b->setCoordinate({45.2, 7.2});
  EXPECT_EQ(map->clusterContaining(*a), cluster);
  EXPECT_NEAR(cluster->coordinate().latitude, 45.1, 1e-9);

  // Zoomed in to 1.5 times the members' extent, they part; the cluster is gone and deselected.
  map->setRegion({{45.1, 7.1}, {0.3, 0.3}}, false);
  EXPECT_EQ(map->clusterContaining(*a), nullptr);
  EXPECT_NE(map->viewForAnnotation(*a), nullptr);
  EXPECT_NE(map->viewForAnnotation(*b), nullptr);
  EXPECT_TRUE(map->selectedAnnotations().empty());
  EXPECT_GT(delegate.reused, 0);  // the members' views came from the pool
}

// A change in membership replaces the cluster object rather than editing it, even when the count
// and the first member stay the same.
TEST_F(MapAnnotations, AClusterWhoseMembersChangeIsANewClusterOfTheNewMembers) {
  using Members = std::vector<std::shared_ptr<Annotation>>;
  map->setRegion({{45, 7}, {60, 60}}, false);
  auto a = point(45, 7, "a"), b = point(45.5, 7.5, "b"), c = point(45.2, 7.2, "c"), d = point(44.8, 6.8, "d");
  map->addAnnotations({a, b});
  const auto pair = map->clusterContaining(*a);
  ASSERT_TRUE(pair);

  map->addAnnotation(c);  // joins
  const auto three = map->clusterContaining(*a);
  ASSERT_TRUE(three);
  EXPECT_NE(three, pair);
  EXPECT_EQ(three->memberAnnotations(), (Members{a, b, c}));

  // One leaves and another joins: as many members as before, led by the same one.
  b->setCoordinate({-30, 100});
  map->addAnnotation(d);
  const auto swapped = map->clusterContaining(*a);
  ASSERT_TRUE(swapped);
  EXPECT_NE(swapped, three);
  EXPECT_EQ(swapped->memberAnnotations(), (Members{a, c, d}));
  EXPECT_EQ(map->clusterContaining(*d), swapped);
  EXPECT_EQ(map->clusterContaining(*b), nullptr);
}

TEST_F(MapAnnotations, ClusteringIsDeterministicAndFollowsInsertionOrder) {
  // b lies within reach of a and of c, which are too far apart for each other: b joins a.
  map->setRegion({{0, 0}, {40, 40}}, false);
  // 28 / 800 of the shown longitude span is 28 of the view's 800 points. So a to b and b to c are
  // 28 points each, and a to c is 56.
  const double step = 28.0 / 800 * map->region().span.longitudeDelta;  // 28 points
  auto a = point(0, 0, "a"), b = point(0, step, "b"), c = point(0, 2 * step, "c");
  map->addAnnotations({a, b, c});
  const auto cluster = map->clusterContaining(*b);
  ASSERT_TRUE(cluster);
  // a comes first in insertion order, so b is grouped with a, and c is left alone.
  EXPECT_EQ(cluster->memberAnnotations().front(), a);
  EXPECT_EQ(map->clusterContaining(*c), nullptr);
}

TEST_F(MapAnnotations, SelectionIsSingleAndReportsInOrder) {
  auto a = point(10, 10, "a"), b = point(-20, 30, "b"), c = point(48.85, 2.35, "c"), d = point(48.85, 2.35, "d");
  map->addAnnotations({a, b, c, d});
  map->selectAnnotation(a, false);
  map->selectAnnotation(a, true);  // already selected: nothing
  // Selecting b replaces a and is reported as "deselect a", then "select b".
  map->selectAnnotation(b, true);
  // Keeping a reports "deselect b" and "select a".
  map->setSelectedAnnotations({a, b});  // keeps the first
  map->deselectAnnotation(b, false);    // not selected: nothing
  // c is clustered with d and has no view, so the delegate hears "deselect a" but no select.
  map->selectAnnotation(c, false);      // a member: recorded, no report
  EXPECT_EQ(map->selectedAnnotations(), (std::vector<std::shared_ptr<Annotation>>{c}));
  // Clearing reports nothing, since c had no view to report.
  map->setSelectedAnnotations({});
  map->selectAnnotation(point(1, 1), false);  // not on the map: nothing
  EXPECT_EQ(delegate.log, (std::vector<std::string>{"select a", "deselect a", "select b", "deselect b", "select a",
                                                    "deselect a"}));
  EXPECT_TRUE(map->selectedAnnotations().empty());

  map->selectAnnotation(b, false);
  ASSERT_TRUE(map->viewForAnnotation(*b)->isSelected());
  // b is selected and has a view here, yet removing it must still empty the selection.
  map->removeAnnotation(b);  // a removed annotation leaves the selection
  EXPECT_TRUE(map->selectedAnnotations().empty());
}

// When the delegate returns nullptr, the map supplies a MarkerAnnotationView with no clustering
// identifier and an adaptive title, 28 by 36 points in size.
TEST_F(MapAnnotations, OtherAnnotationsGetTheDefaultMarker) {
  delegate.foreignGetsDefault = true;
  auto foreign = std::make_shared<PointAnnotation>(LocationCoordinate2D{1, 2}, "foreign", "file.jpg");
  map->addAnnotation(foreign);
  auto* view = dynamic_cast<MarkerAnnotationView*>(map->viewForAnnotation(*foreign));
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->clusteringIdentifier());
  EXPECT_EQ(view->titleVisibility(), FeatureVisibility::adaptive);
  EXPECT_EQ(view->frame().size, (Size{28, 36}));
}

// A marker's frame puts its tip on the coordinate; selected, it grows.
TEST_F(MapAnnotations, ViewFramesAndHitTests) {
  auto a = point(48.85, 2.35, "a");
  map->addAnnotation(a);
  AnnotationView* view = map->viewForAnnotation(*a);
  ASSERT_NE(view, nullptr);
  const Point tip = map->convertCoordinateToPoint(a->coordinate(), map.get());
  EXPECT_NEAR(tip.x, 400, 1e-9);
  EXPECT_NEAR(tip.y, 300, 1e-9);
  // 400 - 28 / 2 = 386 centres the width on the tip. y = 300 puts the frame's lower edge on the
  // tip, with its 36 points above, so (400, 320) hits and (400, 290) misses.
  EXPECT_EQ(view->frame(), Rect(386, 300, 28, 36));
  EXPECT_TRUE(view->contains(Point{400, 320}, map.get()));
  EXPECT_FALSE(view->contains(Point{400, 290}, map.get()));
  map->selectAnnotation(a, false);
  // Selected, the marker is 40 by 52, re-centred at 400 - 40 / 2 = 380 and still resting on the
  // tip.
  EXPECT_EQ(view->frame(), Rect(380, 300, 40, 52));
}

// Twenty points are posted from a worker through MainQueue::async and applied only when the
// installed PumpedMainExecutor runs them. They must arrive in posting order.
TEST_F(MapAnnotations, AnnotationsComeFromAWorkerThroughTheMainQueue) {
  const std::shared_ptr<PumpedMainExecutor> main = PumpedMainExecutor::install();
  std::thread worker([this] {
    for (int i = 0; i < 20; ++i) {
      auto annotation = point(i, i, std::to_string(i));
      MainQueue::async([this, annotation] { map->addAnnotation(annotation); });
    }
  });
  worker.join();
  // Pumps the main queue until all twenty are on the map or runUntil gives up.
  main->runUntil([&] { return map->annotations().size() >= 20; }, 10);
  const auto all = map->annotations();
  ASSERT_GE(all.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(all[static_cast<std::size_t>(i)]->title(), std::to_string(i));
}

// Each handler gets one event of the matching type, and the delegate must see the types in the
// same order.
TEST_F(MapAnnotations, PointerAndWheelEventsGoToTheDelegate) {
  for (const EventType type : {EventType::leftMouseDown, EventType::leftMouseDragged, EventType::leftMouseUp,
                               EventType::scrollWheel, EventType::rightMouseDown}) {
    Event event;
    event.type = type;
    switch (type) {
      case EventType::leftMouseDown: map->mouseDown(event); break;
      case EventType::leftMouseDragged: map->mouseDragged(event); break;
      case EventType::leftMouseUp: map->mouseUp(event); break;
      case EventType::scrollWheel: map->scrollWheel(event); break;
      // rightMouseDown is the only type left in the list.
      default: map->rightMouseDown(event); break;
    }
  }
  EXPECT_EQ(delegate.events, (std::vector<EventType>{EventType::leftMouseDown, EventType::leftMouseDragged,
                                                     EventType::leftMouseUp, EventType::scrollWheel,
                                                     EventType::rightMouseDown}));
}

// Drawing order: standalone markers, then clusters, then the selected marker on top.
TEST_F(MapAnnotations, DrawsClustersAfterMarkersAndTheSelectionLast) {
  // c and d coincide and cluster, while a and b stand alone. Each gets its own tint so its fill
  // can be found among the recorded operations.
  auto a = point(48.85, 2.35, "a"), b = point(45, 10, "b"), c = point(40, 0, "c"), d = point(40, 0, "d");
  map->addAnnotations({a, b, c, d});
  auto tint = [&](const std::shared_ptr<Annotation>& annotation, Color color) {
    dynamic_cast<MarkerAnnotationView*>(map->viewForAnnotation(*annotation))->setMarkerTintColor(color);
  };
  tint(a, Color{1, 0, 0, 1});
  tint(b, Color{0, 1, 0, 1});
  tint(map->clusterContaining(*c), Color{0, 0, 1, 1});
  // Selecting a moves it to the end of the drawing order, although it was added first.
  map->selectAnnotation(a, false);
  RecordingDrawingContext context;
  {
    // The scope sends the map's drawing into context for its lifetime; the block ends it before
    // operations are read.
    DrawingContext::Scope scope(context);
    map->draw(map->bounds());
  }
  std::vector<std::string> fills;
  for (const std::string& operation : context.operations()) {
    if (operation == "setFillColor 1 0 0 1") fills.push_back("a");
    if (operation == "setFillColor 0 1 0 1") fills.push_back("b");
    if (operation == "setFillColor 0 0 1 1") fills.push_back("cluster");
  }
  EXPECT_EQ(fills, (std::vector<std::string>{"b", "cluster", "a"}));
}

// Files taken at one place (or a few streets apart) are shown with the coast and towns around
// them: the base map holds no streets, so a closer fit would show bare land.
TEST_F(MapAnnotations, PlacesShownTogetherKeepTheirSurroundingsInView) {
  // Whether the two points coincide or stand 0.001 degrees apart, the fitted region must still
  // span at least a degree each way.
  for (const double apart : {0.0, 0.001}) {
    map->showAnnotations({point(-33.8568, 151.2153), point(-33.8568 + apart, 151.2153 + apart)}, false);
    const CoordinateRegion region = map->region();
    EXPECT_GE(region.span.latitudeDelta, 1.0) << apart;
    EXPECT_GE(region.span.longitudeDelta, 1.0) << apart;
  }
}
