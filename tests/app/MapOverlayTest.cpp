// The map overlay's pointer modes, driven by presses, drags and releases sent through the window's
// hit test to the view it finds, over a real map with real markers and pins.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../catalogue/NodeTesting.h"
#include "PinTesting.h"
#include "views/map/MapDelegate.h"
#include "views/map/MapOverlay.h"
#include "views/map/MapOverlayHost.h"
#include "catalogue/MetadataStorage.h"
#include "location/DataModel.h"
#include "platform/core/PumpedMainExecutor.h"
#include "platform/ui/Window.h"

namespace pellora {
namespace {
using platform::Event;
using platform::EventType;
using platform::LocationCoordinate2D;
using platform::Point;

// Stands in for the overlay's host. It counts each call that selects rows from the current
// selection and keeps every coordinate handed over for a dropped pin. Each drop must come with
// switchToMapIfItems false.
class Host : public MapOverlayHost {
 public:
  bool acceptsFileChoicesOnMap() const override { return true; }
  void selectRowsAccordingToCurrentSelectionVariables() override { ++rowSelections; }
  void addPinUsingCurrentFlagWorkflow(LocationCoordinate2D coordinate, bool switchToMapIfItems) override {
    dropped.push_back(coordinate);
    EXPECT_FALSE(switchToMapIfItems);
  }
  int rowSelections = 0;
  std::vector<LocationCoordinate2D> dropped;
};

// Numbers the made-up files across every test in the run. They all go into
// MetadataStorage::shared(), so each path must stay distinct.
int fileCounter = 0;

class MapOverlayTest : public ::testing::Test {
 protected:
  // The order matters. The map goes into the content view before the overlay, so the overlay lies
  // above it and the hit test reaches it first. The delegate is made before any marker is added.
  // setMapView comes last, once both views are in place.
  void SetUp() override {
    main = platform::PumpedMainExecutor::install();
    hold = std::make_unique<testing::QueueHold>();
    // With animations off, setRegion and zooms take effect at once, so the tests can read the
    // region right after each call.
    platform::MapView::setAnimationsEnabled(false);
    window = std::make_unique<platform::Window>(platform::Size{800, 600});
    auto content = std::make_shared<platform::View>(platform::Rect(0, 0, 800, 600));
    window->setContentView(content);
    map = std::make_shared<platform::MapView>(platform::Rect(0, 0, 800, 600));
    content->addSubview(map);
    // A 40-by-40-degree region centred on 0,0. Tests that need another scale set their own.
    map->setRegion({{0, 0}, {40, 40}}, false);
    model = std::make_shared<DataModel>();
    delegate = std::make_shared<MapDelegate>(map, model, &host);
    overlay = std::make_shared<MapOverlay>(model, &host, platform::Rect(0, 0, 800, 600));
    content->addSubview(overlay);
    overlay->setMapView(map);
  }
  // Releases the QueueHold explicitly, ahead of the fixture's other members.
  void TearDown() override { hold.reset(); }

  // Stores the strings as given, signs included, and derives each Ref from a leading minus. For
  // example, file("-15", "15") stores "-15" with ref S and "15" with ref E. The delegate then adds
  // the node's marker to the map.
  std::shared_ptr<Node> file(const std::string& latitude, const std::string& longitude) {
    const std::string name = "overlay" + std::to_string(++fileCounter) + ".jpg";
    const std::string path = "/overlay-test/" + name;
    auto& storage = MetadataStorage::shared();
    storage.storeString(path, MetadataSource::exifTool, "GPSLatitude#", latitude);
    storage.storeString(path, MetadataSource::exifTool, "GPSLongitude#", longitude);
    storage.storeString(path, MetadataSource::exifTool, "GPSLatitudeRef", latitude.starts_with('-') ? "S" : "N");
    storage.storeString(path, MetadataSource::exifTool, "GPSLongitudeRef", longitude.starts_with('-') ? "W" : "E");
    auto node = Node::make(name, path, name);
    delegate->addMarker(node);
    return node;
  }
  // Updates hasPins before pins and the current index, so an empty list leaves hasPins false.
  // syncPinAnnotations then brings the map's pin annotations in line with the model.
  void setPins(std::vector<Pin> pins, std::int64_t current) {
    model->hasPins->setValue(!pins.empty());
    model->pins->setValue(std::move(pins));
    model->currentPinIndex->setValue(current);
    delegate->syncPinAnnotations();
  }
  Point pointOf(LocationCoordinate2D coordinate) const { return map->convertCoordinateToPoint(coordinate, nullptr); }

  // Like the window backend: the press goes to the view the hit test finds, the rest to that view.
  void press(Point at) {
    // target is kept, so drag and release reach the pressed view even after the pointer has moved
    // off it.
    target = window->contentView()->hitTest(at);
    ASSERT_NE(target, nullptr);
    target->mouseDown(event(EventType::leftMouseDown, at));
  }
  void drag(Point to) { target->mouseDragged(event(EventType::leftMouseDragged, to)); }
  void release(Point at) { target->mouseUp(event(EventType::leftMouseUp, at)); }
  void click(Point at) {
    press(at);
    release(at);
  }
  // Every event carries only its type, its location and a click count of one.
  static Event event(EventType type, Point at) {
    Event made;
    made.type = type;
    made.locationInWindow = at;
    made.clickCount = 1;
    return made;
  }

  std::shared_ptr<platform::PumpedMainExecutor> main;
  std::unique_ptr<testing::QueueHold> hold;
  std::unique_ptr<platform::Window> window;
  std::shared_ptr<platform::MapView> map;
  std::shared_ptr<DataModel> model;
  Host host;
  std::shared_ptr<MapDelegate> delegate;
  std::shared_ptr<MapOverlay> overlay;
  // Points into the view tree owned by window; it is not owned here.
  platform::View* target = nullptr;
};

// Three files are used, and the third, at -15,15, lies outside the band. The band is drawn once
// from low to high and once backwards from high to low.
TEST_F(MapOverlayTest, RubberBandSelectsTheFilesInsideEitherWayItIsDrawn) {
  const auto a = file("1", "1");
  const auto b = file("3", "4");
  file("-15", "15");
  for (const bool backwards : {false, true}) {
    SCOPED_TRACE(backwards);
    model->selectedNodes->setValue({});
    // The box from -1,-1 to 6,6 holds the files at 1,1 and 3,4 but not the one at -15,15.
    const Point low = pointOf({-1, -1}), high = pointOf({6, 6});
    press(backwards ? high : low);
    EXPECT_EQ(target, overlay.get());
    drag(backwards ? low : high);
    ASSERT_TRUE(overlay->selectionRect().has_value());
    // While dragging, the band's width is the distance between press and pointer whichever way it
    // was drawn.
    EXPECT_NEAR(overlay->selectionRect()->width(), std::abs(high.x - low.x), 1e-9);
    release(backwards ? low : high);
    EXPECT_FALSE(overlay->selectionRect().has_value());
    // The selection lists a and b in the order their markers were added.
    EXPECT_EQ(model->selectedNodes->value(), (std::vector<std::shared_ptr<Node>>{a, b}));
  }
  // A click without a drag selects nothing.
  click(pointOf({2, 2}));
  EXPECT_TRUE(model->selectedNodes->value().empty());
  // There are three row selections: one for each of the two band releases, plus one for the plain
  // click.
  EXPECT_EQ(host.rowSelections, 3);
}

TEST_F(MapOverlayTest, RubberBandCountsTheMembersOfAClusterInsideIt) {
  // At a 100-degree span, two files 0.01 degrees apart fall into one cluster. The loop below
  // asserts that a ClusterAnnotation exists.
  map->setRegion({{0, 0}, {100, 100}}, false);
  const auto a = file("10.0", "10.0");
  const auto b = file("10.01", "10.01");
  bool clustered = false;
  for (const auto& annotation : map->annotations()) clustered |= std::dynamic_pointer_cast<platform::ClusterAnnotation>(annotation) != nullptr;
  ASSERT_TRUE(clustered);
  press(pointOf({5, 5}));
  drag(pointOf({15, 15}));
  release(pointOf({15, 15}));
  // The band covers the cluster, so both members are counted, giving 2 rather than 1.
  EXPECT_EQ(model->selectedNodes->value().size(), 2u);
}

TEST_F(MapOverlayTest, PointerModeTakesPressesWhileHiddenDragsMoveTheMapClicksPick) {
  const auto a = file("5", "5");
  model->selectedNodes->setValue({a});
  // In pointer mode the overlay is hidden, yet the press below still lands on it.
  overlay->setMode(MapOverlayMode::fileSelector);
  overlay->setHidden(true);
  EXPECT_EQ(overlay->cursor(), platform::Cursor::arrow);
  // A drag keeps the coordinate under the pointer and leaves the selection alone.
  const Point start{400, 300};
  const LocationCoordinate2D grabbed = map->convertPointToCoordinate(start, nullptr);
  press(start);
  EXPECT_EQ(target, overlay.get());
  // Ten steps of 10 pixels right and 5 up end 100 right and 50 up, at the release point.
  for (double dx = 10; dx <= 100; dx += 10) drag({start.x + dx, start.y - dx / 2});
  release({start.x + 100, start.y - 50});
  // The map has panned so the coordinate grabbed at the press lies under the release point.
  const LocationCoordinate2D under = map->convertPointToCoordinate({start.x + 100, start.y - 50}, nullptr);
  EXPECT_NEAR(under.latitude, grabbed.latitude, 1e-6);
  EXPECT_NEAR(under.longitude, grabbed.longitude, 1e-6);
  EXPECT_EQ(model->selectedNodes->value(), (std::vector<std::shared_ptr<Node>>{a}));
  // A click on empty map clears the selection; one on the marker picks its file.
  click(pointOf({-10, -10}));
  EXPECT_TRUE(model->selectedNodes->value().empty());
  // file() always sets a name, so this yields the point of 5,5, where a's marker stands.
  const Point marker = pointOf(a->name.empty() ? LocationCoordinate2D{} : LocationCoordinate2D{5, 5});
  click({marker.x, marker.y + 10});  // the balloon stands above its point
  EXPECT_EQ(model->selectedNodes->value(), (std::vector<std::shared_ptr<Node>>{a}));
}

TEST_F(MapOverlayTest, PanningWrapsTheLongitudeAndKeepsTheLatitudeOnTheMap) {
  overlay->setMode(MapOverlayMode::fileSelector);
  // The centre sits at longitude 175. Dragging 300 pixels left pushes the map past 180 east, and
  // the centre must come out wrapped into [-180, -170).
  map->setRegion({{0, 175}, {10, 10}}, false);
  press({400, 300});
  drag({100, 300});
  release({100, 300});
  EXPECT_LT(map->centerCoordinate().longitude, -170);
  EXPECT_GE(map->centerCoordinate().longitude, -180);
  map->setRegion({{80, 0}, {10, 10}}, false);
  press({400, 300});
  // Twenty steps of 100 pixels move the pointer from 300 up to -1700. However far the drag goes,
  // the centre's latitude must stay at most 90.
  for (int step = 1; step <= 20; ++step) drag({400, 300.0 - 100 * step});
  release({400, -1700});
  EXPECT_LE(map->centerCoordinate().latitude, 90);
}

TEST_F(MapOverlayTest, SelectPinPicksWithinTheRadiusAndWritesOtherAnnotationsAsPinnedTexts) {
  setPins({testing::pinAt("Pin 1", 0, 0), testing::pinAt("Pin 2", 10, 10)}, 0);
  overlay->setMode(MapOverlayMode::selectPin);
  EXPECT_EQ(overlay->cursor(), platform::Cursor::pointingHand);
  const Point pin = pointOf({10, 10});
  // A click 22 pixels from Pin 2 picks it. The next click, 22.5 pixels away, picks nothing, so the
  // pick radius lies between the two.
  click({pin.x + 22, pin.y});
  EXPECT_EQ(model->currentPinIndex->value(), 1);
  EXPECT_EQ(model->currentPinName->value(), "Pin 2");
  ASSERT_EQ(map->selectedAnnotations().size(), 1u);
  click({pin.x + 22.5, pin.y});
  EXPECT_TRUE(map->selectedAnnotations().empty());
  // A miss clears the map's selection but leaves the current pin index as it was.
  EXPECT_EQ(model->currentPinIndex->value(), 1);

  file("-0.5", "7");
  const Point marker = pointOf({-0.5, 7});
  click({marker.x + 3, marker.y});
  // The strings carry six decimals and always show a sign, even for a positive value.
  EXPECT_EQ(model->pinnedLatitudeString->value(), "-0.500000");
  EXPECT_EQ(model->pinnedLongitudeString->value(), "+7.000000");
}

TEST_F(MapOverlayTest, DeletePinRemovesOnePinByIndexAndDeselectsIt) {
  struct Case {
    std::int64_t current;
    std::int64_t expected;
  };
  // Each case deletes Pin 1 at index 0. With current 2, Pin 3 moves down and current becomes 1.
  // With current 1, the index stays 1.
  for (const Case c : {Case{2, 1}, Case{1, 1}}) {
    SCOPED_TRACE(c.current);
    setPins({testing::pinAt("Pin 1", 0, 0), testing::pinAt("Pin 2", 10, 10), testing::pinAt("Pin 3", -10, -10)},
            c.current);
    overlay->setMode(MapOverlayMode::deletePin);
    const Point first = pointOf({0, 0});
    // A click 5 pixels from Pin 1 lies close enough to delete it.
    click({first.x + 5, first.y});
    EXPECT_EQ(model->pins->value().size(), 2u);
    EXPECT_EQ(model->pins->value().front().name, "Pin 2");
    EXPECT_EQ(model->currentPinIndex->value(), c.expected);
    EXPECT_TRUE(map->selectedAnnotations().empty());
  }
}

TEST_F(MapOverlayTest, DeletePinTakesTheSelectedPinOnlyOnceAndNeverAFileMarker) {
  setPins({testing::pinAt("Pin 1", 0, 0), testing::pinAt("Pin 2", 10, 10)}, 1);
  delegate->syncPinAnnotations();
  overlay->setMode(MapOverlayMode::deletePin);
  EXPECT_EQ(overlay->cursor(), platform::Cursor::operationNotAllowed);
  // With Pin 2 selected, a click far from every pin still deletes it.
  map->selectAnnotation(delegate->pinMarkers()[1].pointAnnotation, false);
  click({10, 10});  // far from both: the selected pin goes
  ASSERT_EQ(model->pins->value().size(), 1u);
  EXPECT_EQ(model->pins->value().front().name, "Pin 1");
  delegate->syncPinAnnotations();
  click({10, 10});  // nothing selected now and nothing near: nothing goes
  EXPECT_EQ(model->pins->value().size(), 1u);
  // A file marker nearer than the pin shields it.
  file("0.1", "0");
  const Point marker = pointOf({0.1, 0});
  click({marker.x, marker.y + 1});
  EXPECT_EQ(model->pins->value().size(), 1u);
  // The last pin: no pins, no current one.
  click(pointOf({-0.3, 0}));
  EXPECT_TRUE(model->pins->value().empty());
  EXPECT_FALSE(model->hasPins->value());
  // With no pins left, the current index becomes -1.
  EXPECT_EQ(model->currentPinIndex->value(), -1);
}

TEST_F(MapOverlayTest, DropPinHandsOverTheCoordinateUnderTheRelease) {
  overlay->setMode(MapOverlayMode::addPin);
  EXPECT_EQ(overlay->cursor(), platform::Cursor::crosshair);
  const Point at = pointOf({12, -8});
  press(at);
  // A press alone hands nothing over; the pin is handed over on release.
  EXPECT_TRUE(host.dropped.empty());
  release(at);
  ASSERT_EQ(host.dropped.size(), 1u);
  // The coordinate handed over is the one under the release, 12,-8, to within 1e-9.
  EXPECT_NEAR(host.dropped[0].latitude, 12, 1e-9);
  EXPECT_NEAR(host.dropped[0].longitude, -8, 1e-9);
}

// The wheel and a pinch reach the map in every mode, as the window hands them to the view its hit
// test finds: the map zooms around the pointer.
TEST_F(MapOverlayTest, TheWheelAndAPinchZoomTheMapAroundThePointerInEveryMode) {
  const Point at{200, 150};
  for (const auto mode : {MapOverlayMode::areaFileSelector, MapOverlayMode::fileSelector, MapOverlayMode::addPin,
                          MapOverlayMode::selectPin, MapOverlayMode::deletePin}) {
    SCOPED_TRACE(static_cast<int>(mode));
    overlay->setMode(mode);
    // The overlay is hidden only in the pointer mode, so the view the hit test finds can differ
    // between modes. Every mode must zoom alike.
    overlay->setHidden(mode == MapOverlayMode::fileSelector);
    map->setRegion({{0, 0}, {40, 40}}, false);
    const LocationCoordinate2D under = map->convertPointToCoordinate(at, nullptr);
    const double span = map->region().span.longitudeDelta;
    platform::View* found = window->contentView()->hitTest(at);
    ASSERT_NE(found, nullptr);
    Event wheel = event(EventType::scrollWheel, at);
    wheel.scrollingDeltaY = 120;  // four steps up: zoom in twofold
    found->scrollWheel(wheel);
    EXPECT_NEAR(map->region().span.longitudeDelta, span / 2, span * 1e-6);
    Event pinch = event(EventType::magnify, at);
    pinch.magnification = 1;  // twice as large again
    found->magnify(pinch);
    // The wheel halves the span and the pinch halves it again, leaving a quarter. The coordinate
    // under the pointer must not move.
    EXPECT_NEAR(map->region().span.longitudeDelta, span / 4, span * 1e-6);
    const LocationCoordinate2D still = map->convertPointToCoordinate(at, nullptr);
    EXPECT_NEAR(still.latitude, under.latitude, 1e-6);
    EXPECT_NEAR(still.longitude, under.longitude, 1e-6);
  }
}

}  // namespace
}  // namespace pellora
