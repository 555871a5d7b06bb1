// The map following the model: fitting, centring on the current pin, zooming, the pin buttons and
// where a selection came from, on a real map view with markers made from stored values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../catalogue/NodeTesting.h"
#include "PinTesting.h"
#include "views/map/MapDelegate.h"
#include "views/map/MapSelectionHost.h"
#include "views/map/MapWiring.h"
#include "views/map/MapWiringHost.h"
#include "catalogue/MetadataStorage.h"
#include "location/DataModel.h"
#include "location/PreviewTab.h"
#include "platform/core/PumpedMainExecutor.h"
#include "platform/ui/Color.h"
#include "platform/ui/Event.h"

namespace pellora {
namespace {
using platform::CoordinateRegion;

// A single object serves as both host interfaces. `fromTable` tells the wiring where a selection
// came from, `tab` is what previousTabIndex reports, and `scrolls` counts requests to scroll the
// table.
class Host : public MapWiringHost, public MapSelectionHost {
 public:
  bool selectionChangedFromTable() const override { return fromTable; }
  bool acceptsFileChoicesOnMap() const override { return true; }
  // Left empty, so these tests see no table row changes.
  void selectRowsAccordingToCurrentSelectionVariables() override {}
  std::int64_t previousTabIndex() const override { return rawValue(tab); }
  void scrollToFirstSelectedItemIfNeeded() override { ++scrolls; }
  bool fromTable = false;
  PreviewTab tab = PreviewTab::combinedHorizontal;
  int scrolls = 0;
};

// Gives every made file a distinct name and path, because MetadataStorage::shared() is one shared
// store and a reused path would carry another file's values.
int fileCounter = 0;

class MapWiringTest : public ::testing::Test {
 protected:
  // The executor is installed first, so work posted while the map, delegate and wiring are built
  // goes to it and can be drained by settle.
  void SetUp() override {
    main = platform::PumpedMainExecutor::install();
    hold = std::make_unique<testing::QueueHold>();
    platform::MapView::setAnimationsEnabled(false);
    map = std::make_shared<platform::MapView>(platform::Rect(0, 0, 600, 600));
    // A known starting region, so any later region request can be compared with it.
    map->setRegion({{0, 0}, {100, 100}}, false);
    model = std::make_shared<DataModel>();
    delegate = std::make_shared<MapDelegate>(map, model, &host);
    // All four pin buttons exist before MapWiring is given them.
    for (auto* button : {&buttons.previous, &buttons.next, &buttons.center, &buttons.remove}) {
      *button = std::make_shared<platform::Button>();
    }
    wiring = std::make_shared<MapWiring>(model, delegate, &host, buttons);
    wiring->setupMapListeners();
    // Drains whatever setup posted, so each test starts with an empty queue.
    settle();
  }
  void TearDown() override { hold.reset(); }
  // Runs posted main-thread work until none is pending, with 10 passed as runUntil's limit, and
  // fails the test if the queue does not empty.
  void settle() { ASSERT_TRUE(main->runUntil([this] { return main->pendingCount() == 0; }, 10)); }

  // Stores the four GPS strings under the file's own path as exifTool values, builds its node and
  // adds its marker to the delegate; references default to north and east.
  std::shared_ptr<Node> file(const std::string& latitude, const std::string& longitude,
                             const std::string& latitudeRef = "N", const std::string& longitudeRef = "E") {
    const std::string name = "wired" + std::to_string(++fileCounter) + ".jpg";
    const std::string path = "/wiring-test/" + name;
    auto& storage = MetadataStorage::shared();
    storage.storeString(path, MetadataSource::exifTool, "GPSLatitude#", latitude);
    storage.storeString(path, MetadataSource::exifTool, "GPSLongitude#", longitude);
    storage.storeString(path, MetadataSource::exifTool, "GPSLatitudeRef", latitudeRef);
    storage.storeString(path, MetadataSource::exifTool, "GPSLongitudeRef", longitudeRef);
    auto node = Node::make(name, path, name);
    delegate->addMarker(node);
    return node;
  }
  // The region most recently asked of the map, which is what the wiring's fitting and zooming
  // produce.
  CoordinateRegion requested() const { return map->lastRequestedRegion().value(); }

  std::shared_ptr<platform::PumpedMainExecutor> main;
  std::unique_ptr<testing::QueueHold> hold;
  std::shared_ptr<platform::MapView> map;
  std::shared_ptr<DataModel> model;
  std::shared_ptr<MapDelegate> delegate;
  MapWiring::PinButtons buttons;
  Host host;
  std::shared_ptr<MapWiring> wiring;
};

TEST_F(MapWiringTest, FitsToTheFilesAsTheirMarkersStand) {
  // A single file gives its own coordinate as the centre and a 0.01° span on both axes.
  wiring->adjustMapToShowNodes({file("10", "20")});
  EXPECT_EQ(requested(), (CoordinateRegion{{10, 20}, {0.01, 0.01}}));
  // Centre 10.5 is the midpoint of 10 and 11 alone, so the file with reference "X" is left out and
  // "NORTH" counts as north. The latitude span 1.3 is the 1° spread times 1.3, and with one
  // longitude the longitude span stays at 0.01.
  wiring->adjustMapToShowNodes({file("10", "20"), file("11", "20", "NORTH"), file("80", "20", "X")});
  EXPECT_NEAR(requested().center.latitude, 10.5, 1e-9);
  EXPECT_NEAR(requested().span.latitudeDelta, 1.3, 1e-9);
  EXPECT_NEAR(requested().span.longitudeDelta, 0.01, 1e-9);
  // Out of range values are left out; a world-wide set stays within valid spans.
  const auto before = requested();
  // Latitude 95 and the unparsable "abc" leave nothing to fit, so no new region is requested.
  wiring->adjustMapToShowNodes({file("95", "20"), file("abc", "1")});
  EXPECT_EQ(requested(), before);
  // Two files almost a hemisphere apart on each axis must still yield spans within 180 and 360.
  wiring->adjustMapToShowNodes({file("89", "179"), file("89", "179", "S", "W")});
  EXPECT_LE(requested().span.latitudeDelta, 180);
  EXPECT_LE(requested().span.longitudeDelta, 360);
}

// Halving 0.0008 would give 0.0004, below the floor of 0.0005; doubling 120 would give 240, capped
// at 180.
TEST_F(MapWiringTest, ZoomHalvesAndDoublesWithinLimits) {
  map->setRegion({{0, 0}, {0.0008, 0.0008}}, false);
  wiring->zoomIn();
  EXPECT_NEAR(requested().span.latitudeDelta, 0.0005, 1e-12);
  map->setRegion({{0, 0}, {120, 120}}, false);
  wiring->zoomOut();
  EXPECT_NEAR(requested().span.latitudeDelta, 180, 1e-9);
}

// The "+" button and the wheel stop at one smallest span, on the equator and far north, and
// going out from near a pole, by the "−" button or the wheel, the view stays on the world.
TEST_F(MapWiringTest, TheZoomButtonsAndTheWheelShareTheirLimitsAndKeepToTheWorld) {
  // The wheel event points at the centre of the 600 by 600 map.
  platform::Event wheel;
  wheel.type = platform::EventType::scrollWheel;
  wheel.locationInWindow = platform::Point{300, 300};
  // Checked at 62° too, so the floor holds the same span away from the equator.
  for (const double latitude : {0.0, 62.0}) {
    SCOPED_TRACE(latitude);
    map->setRegion({{latitude, 10}, {1, 1}}, false);
    // Twenty halvings of 1° would reach about 0.000001°, well below the floor, so this loop ends
    // on the floor.
    for (int i = 0; i < 20; ++i) wiring->zoomIn();
    const CoordinateRegion closest = map->region();
    EXPECT_EQ(requested().span, (platform::CoordinateSpan{0.0005, 0.0005}));
    // By the failure message, a positive delta zooms in; this one is large enough to pass any
    // floor.
    wheel.scrollingDeltaY = 100000;
    map->scrollWheel(wheel);
    EXPECT_NEAR(map->region().span.longitudeDelta, closest.span.longitudeDelta, 1e-12) << "the wheel went closer";

    // From 1° again, a single huge wheel step must land exactly where twenty button clicks did.
    map->setRegion({{latitude, 10}, {1, 1}}, false);
    map->scrollWheel(wheel);
    EXPECT_NEAR(map->region().span.longitudeDelta, closest.span.longitudeDelta, 1e-12);
    EXPECT_NEAR(map->region().span.latitudeDelta, closest.span.latitudeDelta, 1e-12);
  }

  // Converts the top edge (y 600, with y up) and the bottom edge (y 0) to latitudes and checks
  // both stay within the Mercator limit, allowing 1e-6 of rounding.
  const auto onTheWorld = [&](const char* how, int step) {
    const double top = map->convertPointToCoordinate({300, 600}, map.get()).latitude;
    const double bottom = map->convertPointToCoordinate({300, 0}, map.get()).latitude;
    EXPECT_LE(top, platform::mercator::maximumLatitude + 1e-6) << how << " " << step;
    EXPECT_GE(bottom, -platform::mercator::maximumLatitude - 1e-6) << how << " " << step;
  };
  // Starting at a 0.01° span near the north pole, 16 doublings would reach 655°, so the span cap
  // and the polar limit are both reached along the way.
  map->setRegion({{85, 0}, {0.01, 0.01}}, false);
  for (int step = 0; step < 16; ++step) {
    wiring->zoomOut();
    onTheWorld("zoom out", step);
  }
  map->setRegion({{-85, 0}, {0.01, 0.01}}, false);
  // A negative delta zooms out; here the climb starts from near the south pole.
  wheel.scrollingDeltaY = -60;
  for (int step = 0; step < 40; ++step) {
    map->scrollWheel(wheel);
    onTheWorld("wheel", step);
  }
}

TEST_F(MapWiringTest, PinButtonsFollowThePins) {
  const auto enabled = [&] {
    return std::vector<bool>{buttons.previous->isEnabled(), buttons.next->isEnabled(), buttons.center->isEnabled(),
                             buttons.remove->isEnabled()};
  };
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false}));
  // One pin enables centre and remove but leaves nothing to step to, so previous and next stay
  // off.
  model->pins->setValue({testing::pinAt("Pin 1", 1, 1)});
  settle();
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, true}));
  model->pins->setValue({testing::pinAt("Pin 1", 1, 1), testing::pinAt("Pin 2", 2, 2)});
  settle();
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(delegate->pinMarkers().size(), 2u);
}

TEST_F(MapWiringTest, CurrentPinIsCentredAndColouredOnTheNextTurn) {
  model->pins->setValue({testing::pinAt("Pin 1", 1, 1), testing::pinAt("Pin 2", 30, 40)});
  model->hasPins->setValue(true);
  model->currentPinIndex->setValue(0);
  settle();
  model->waitingForData->setValue(false);
  model->previewMode->setValue(rawValue(PreviewTab::items) - 1);
  model->currentPinIndex->setValue(1);
  // The tint of a pin's marker view, looked up through that pin's point annotation.
  const auto colourOf = [&](std::size_t index) {
    return dynamic_cast<platform::MarkerAnnotationView*>(map->viewForAnnotation(*delegate->pinMarkers()[index].pointAnnotation))
        ->markerTintColor();
  };
  settle();
  // After the turn the current pin is green and the other one orange.
  EXPECT_EQ(colourOf(1), platform::Color::systemGreenColor());
  EXPECT_EQ(colourOf(0), platform::Color::systemOrangeColor());
  // From the items tab: nothing, or a switch to the map and the centring one turn later.
  const auto before = requested();
  // False asks for no tab switch and, from here, no centring.
  wiring->centerMapOnCurrentPin(false);
  EXPECT_EQ(requested(), before);
  // True switches the preview tab at once but defers the centring, so the region is unchanged
  // until the queue is drained.
  wiring->centerMapOnCurrentPin(true);
  EXPECT_EQ(model->previewTabIndex->value(), rawValue(PreviewTab::map));
  EXPECT_EQ(requested(), before);
  settle();
  // Once drained, the map centres on pin 2 at 30, 40 with a 0.01° span and selects that pin's
  // annotation alone.
  EXPECT_EQ(requested(), (CoordinateRegion{{30, 40}, {0.01, 0.01}}));
  ASSERT_EQ(map->selectedAnnotations().size(), 1u);
  EXPECT_EQ(map->selectedAnnotations()[0], delegate->pinMarkers()[1].pointAnnotation);
}

TEST_F(MapWiringTest, ATableSelectionMovesTheMapAMapSelectionScrollsTheTable) {
  const auto a = file("10", "20");
  const auto b = file("12", "20");
  map->setRegion({{11, 20}, {10, 10}}, false);
  const auto before = requested();
  // A selection said to come from the map leaves the region as it was and scrolls the table once
  // instead.
  host.fromTable = false;
  model->selectedNodes->setValue({a, b});
  settle();
  EXPECT_EQ(requested(), before);
  EXPECT_EQ(host.scrolls, 1);
  ASSERT_EQ(map->selectedAnnotations().size(), 1u);
  const auto colour = dynamic_cast<platform::MarkerAnnotationView*>(map->viewForAnnotation(*delegate->markers()[1].pointAnnotation));
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->markerTintColor(), platform::Color::systemBlueColor());

  // From the table the map fits both files: centre 11, the midpoint of 10 and 12, and span 2.6,
  // the 2° spread times 1.3. The table is not scrolled again.
  host.fromTable = true;
  model->selectedNodes->setValue({a, b});
  settle();
  EXPECT_NEAR(requested().center.latitude, 11, 1e-9);
  EXPECT_NEAR(requested().span.latitudeDelta, 2.6, 1e-9);
  EXPECT_EQ(host.scrolls, 1);
  // The delegate's syncing flag must be cleared again after the turn.
  EXPECT_FALSE(delegate->isProgrammaticallySyncingSelection);

  // The items tab alone shows no map to move.
  host.tab = PreviewTab::items;
  map->setRegion(before, false);
  model->selectedNodes->setValue({a});
  settle();
  EXPECT_EQ(requested(), before);
}

// Every route to a selection (a cluster or a file chosen on the map, table rows, all rows, a file
// without a marker) leaves each cluster coloured by how many of its files are selected, at once.
TEST_F(MapWiringTest, ClustersFollowTheSelectionWhateverMadeIt) {
  // Three files share 10N 20E and two share 10S 20W, giving two clusters; the third node has no
  // stored values and gets no marker.
  const std::vector<std::shared_ptr<Node>> north = {file("10", "20"), file("10", "20"), file("10", "20")};
  const std::vector<std::shared_ptr<Node>> south = {file("10", "20", "S", "W"), file("10", "20", "S", "W")};
  const auto withoutPosition = Node::make("plain.jpg", "/wiring-test/plain.jpg", "plain.jpg");
  // Drained first, so the clusters exist before they are counted.
  settle();
  const auto clusters = map->clusterAnnotations();
  ASSERT_EQ(clusters.size(), 2u);
  // White marks a cluster that has no marker view, so a missing view fails the comparison instead
  // of crashing.
  const auto colours = [&] {
    std::vector<platform::Color> tints;
    for (const auto& cluster : map->clusterAnnotations()) {
      const auto* view = dynamic_cast<platform::MarkerAnnotationView*>(map->viewForAnnotation(*cluster));
      tints.push_back(view != nullptr ? view->markerTintColor() : platform::Color::white());
    }
    return tints;
  };
  const auto blue = platform::Color::systemBlueColor();
  const auto orange = platform::Color::systemOrangeColor();
  const auto grey = platform::Color::systemGrayColor();

  // A click on the north cluster, then a table row in south.
  platform::MarkerAnnotationView clusterView(clusters[0], "MediaCluster");
  // A simulated click on the north cluster selects all three of its files: north is blue (all
  // selected), south grey (none).
  delegate->didSelectAnnotationView(*map, clusterView);
  ASSERT_EQ(model->selectedNodes->value(), north);
  EXPECT_EQ(colours(), (std::vector{blue, grey}));
  host.fromTable = true;
  // One of south's two files: south turns orange (some selected) and north returns to grey, with
  // no turn in between.
  model->selectedNodes->setValue({south[1]});
  EXPECT_EQ(colours(), (std::vector{grey, orange}));

  host.fromTable = false;  // the map stays where it is: every cluster stays in view
  struct Case {
    const char* route;
    std::vector<std::shared_ptr<Node>> selection;
    std::vector<platform::Color> colours;
  };
  // Every file, including the one without a position, makes both clusters blue.
  std::vector<std::shared_ptr<Node>> everyFile = north;
  everyFile.insert(everyFile.end(), south.begin(), south.end());
  everyFile.push_back(withoutPosition);
  // New nodes on north's paths count as north's files, so selection is matched by path; a file
  // listed twice still counts once, leaving south orange.
  const std::vector<Case> cases = {
      {"all rows", everyFile, {blue, blue}},
      {"one file of each", {north[2], south[0]}, {orange, orange}},
      {"a file without a position", {withoutPosition}, {grey, grey}},
      {"the other nodes of the same files", {Node::make("a", north[0]->absolutePath, "a"), Node::make("b", north[1]->absolutePath, "b"),
                                             Node::make("c", north[2]->absolutePath, "c")}, {blue, grey}},
      {"the same file twice", {south[0], south[0]}, {grey, orange}},
      {"nothing", {}, {grey, grey}},
  };
  // Each case is checked at once and again after a turn, so work posted later must not change the
  // colours.
  for (const auto& c : cases) {
    model->selectedNodes->setValue(c.selection);
    EXPECT_EQ(colours(), c.colours) << c.route;
    settle();
    EXPECT_EQ(colours(), c.colours) << c.route << ", a turn later";
  }
}

}  // namespace
}  // namespace pellora
