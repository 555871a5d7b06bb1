// The map's file markers, pins and clusters on the real map view, with values stored directly in
// the metadata store.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../catalogue/NodeTesting.h"
#include "../core/SpinWait.h"
#include "PinTesting.h"
#include "views/map/MapDelegate.h"
#include "views/map/MapSelectionHost.h"
#include "catalogue/MetadataStorage.h"
#include "catalogue/Node.h"
#include "location/DataModel.h"
#include "platform/core/PumpedMainExecutor.h"
#include "readers/MapViewDelegateRegistry.h"

namespace pellora {
namespace {
using platform::Annotation;
using platform::ClusterAnnotation;
using platform::Color;
using platform::MarkerAnnotationView;

// Stands in for the window's side of the map: `accepts` decides whether file choices made on the
// map count, and each call asking the file table to follow the current selection adds one to
// `rowSelections`, so a test can check that choosing a cluster asked for exactly one row update.
class Host : public MapSelectionHost {
 public:
  bool acceptsFileChoicesOnMap() const override { return accepts; }
  void selectRowsAccordingToCurrentSelectionVariables() override { ++rowSelections; }
  bool accepts = true;
  int rowSelections = 0;
};

// Shared by every test in the run, so each made file gets a new name and path; the shared metadata
// store is not emptied between tests, and a reused path would carry values stored by an earlier
// test.
int fileCounter = 0;

class MapDelegateTest : public ::testing::Test {
 protected:
  // The main executor is installed first, so the map and delegate made after it queue their
  // main-thread work on it and run that work only when a test calls `drain`.
  void SetUp() override {
    main = platform::PumpedMainExecutor::install();
    hold = std::make_unique<testing::QueueHold>();  // the reads new nodes queue wait, then go
    // The region centred at latitude 20, longitude 0 and spanning 120 degrees each way puts every
    // test coordinate on an 800 by 600 view, and the 32-point clustering test measures its
    // distances from that centre.
    map = std::make_shared<platform::MapView>(platform::Rect(0, 0, 800, 600));
    map->setRegion({{20, 0}, {120, 120}}, false);
    model = std::make_shared<DataModel>();
    delegate = std::make_shared<MapDelegate>(map, model, &host);
    // The delegate reads time from `now`, which moves only when a test adds to it, so the
    // half-second guard after a cluster choice is tested with exact steps rather than real
    // waiting.
    delegate->setClock([this] { return now; });
  }

  // A file with these extract-script values (an empty text: not stored).
  std::shared_ptr<Node> file(const std::string& extension, const std::string& latitude, const std::string& longitude,
                             const std::string& latitudeRef = "N", const std::string& longitudeRef = "E") {
    // Numbering from `fileCounter` makes names such as "file12.JPG", so no two files share a path
    // in the shared store.
    const std::string name = "file" + std::to_string(++fileCounter) + "." + extension;
    const std::string path = "/map-test/" + name;
    auto& storage = MetadataStorage::shared();
    // An empty text stores nothing, so a test can leave out a value or a reference; with both
    // references left out the delegate reads north and east.
    const auto store = [&](const char* key, const std::string& value) {
      if (!value.empty()) storage.storeString(path, MetadataSource::exifTool, key, value);
    };
    store("GPSLatitude#", latitude);
    store("GPSLongitude#", longitude);
    store("GPSLatitudeRef", latitudeRef);
    store("GPSLongitudeRef", longitudeRef);
    // Only the values are stored here; the delegate reads the coordinate from the store when a
    // marker is added, so storing again before a later add changes where that marker goes.
    return Node::make(name, path, name);
  }
  // Collects the cluster annotations the map currently holds, which exist only where file markers
  // lie close enough together on screen.
  std::vector<std::shared_ptr<ClusterAnnotation>> clusters() const {
    std::vector<std::shared_ptr<ClusterAnnotation>> found;
    for (const auto& annotation : map->annotations()) {
      if (auto cluster = std::dynamic_pointer_cast<ClusterAnnotation>(annotation)) found.push_back(cluster);
    }
    return found;
  }
  // Counts only file annotations, leaving out pins and annotations added by other code, so checks
  // are not thrown off by pins on the same map.
  std::size_t fileAnnotations() const {
    const auto annotations = map->annotations();
    return static_cast<std::size_t>(std::count_if(annotations.begin(), annotations.end(), [](const auto& annotation) {
      return std::dynamic_pointer_cast<MediaFileMapAnnotation>(annotation) != nullptr;
    }));
  }
  // Records a test failure when the map has no marker view for the annotation.
  MarkerAnnotationView& viewOf(const Annotation& annotation) const {
    auto* view = dynamic_cast<MarkerAnnotationView*>(map->viewForAnnotation(annotation));
    EXPECT_NE(view, nullptr);
    return *view;
  }
  // Sends a selection through the delegate with the view the map holds for the annotation, as a
  // click on the map would.
  void choose(const std::shared_ptr<Annotation>& annotation) {
    delegate->didSelectAnnotationView(*map, *map->viewForAnnotation(*annotation));
  }
  std::vector<Pin> pins(int count) const {
    std::vector<Pin> made;
    // Pin i (from 0) sits at latitude 10 + 20i and longitude 20 + 30i, so "Pin 1" is at (10, 20)
    // and "Pin 2" at (30, 50), the numbers later read back from the pinned texts.
    for (int i = 0; i < count; ++i) made.push_back(testing::pinAt("Pin " + std::to_string(i + 1), 10.0 + i * 20, 20.0 + i * 30));
    return made;
  }

  void TearDown() override {
    // Pending operations on the shared queue are cancelled before the hold is released, so no work
    // queued in this test stays behind for the next one.
    DataCoordinator::shared().queue().cancelAllOperations();
    hold.reset();
  }

  std::shared_ptr<platform::PumpedMainExecutor> main;
  std::unique_ptr<testing::QueueHold> hold;
  std::shared_ptr<platform::MapView> map;
  std::shared_ptr<DataModel> model;
  Host host;
  std::shared_ptr<MapDelegate> delegate;
  // Starts at the real time once and then moves only by hand.
  std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
};

TEST_F(MapDelegateTest, PlacesAFileByItsValuesAndReferences) {
  struct Case {
    const char* extension;
    const char* latitude;
    const char* longitude;
    const char* latitudeRef;
    const char* longitudeRef;
    std::optional<platform::LocationCoordinate2D> expected;
  };
  // Every case still gets a marker with its node, but only the four with a usable coordinate get
  // an annotation. The MOV case keeps a signed -33.5 with reference "N", while the jpg case turns
  // -33.5 with "N" into +33.5 and 70 with "west" into -70, and a lowercase "s" makes 33.5 into
  // -33.5.
  const Case cases[] = {
      {"MOV", "-33.5", "151.2", "N", "E", platform::LocationCoordinate2D{-33.5, 151.2}},  // signed, refs unread
      {"JPG", "33.5", "151.2", "s", "E", platform::LocationCoordinate2D{-33.5, 151.2}},
      {"jpg", "-33.5", "70", "N", "west", platform::LocationCoordinate2D{33.5, -70}},  // the reference decides
      {"JPG", "33.5", "151.2", "", "", platform::LocationCoordinate2D{33.5, 151.2}},   // no references: N and E
      {"JPG", "95", "10", "N", "E", std::nullopt},                                     // out of range
      {"MOV", "12", "200", "N", "E", std::nullopt},
      {"JPG", "", "", "N", "E", std::nullopt},  // values cleared before the marker was made
      {"JPG", "abc", "10", "N", "E", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.extension) + " " + c.latitude + " " + c.longitude);
    const auto node = file(c.extension, c.latitude, c.longitude, c.latitudeRef, c.longitudeRef);
    delegate->addMarker(node);
    // The marker just added is the last one, whether or not it got an annotation.
    const Marker& marker = delegate->markers().back();
    EXPECT_EQ(marker.node, node);
    if (!c.expected) {
      EXPECT_EQ(marker.pointAnnotation, nullptr);
      continue;
    }
    ASSERT_NE(marker.pointAnnotation, nullptr);
    EXPECT_EQ(marker.pointAnnotation->coordinate(), *c.expected);
    EXPECT_EQ(marker.pointAnnotation->title(), node->name);
  }
  EXPECT_EQ(delegate->markers().size(), std::size(cases));
  const auto annotations = map->annotations();
  // Only cases with a parsed, in-range coordinate reach the map: the four first cases, giving 4.
  EXPECT_EQ(std::count_if(annotations.begin(), annotations.end(),
                          [](const auto& annotation) { return std::dynamic_pointer_cast<MediaFileMapAnnotation>(annotation); }),
            4);
}

TEST_F(MapDelegateTest, AddingAgainReplacesAndRemovingTakesOnlyThatFile) {
  const auto a = file("JPG", "10", "10");
  const auto b = file("JPG", "-40", "100");
  delegate->addMarker(a);
  delegate->addMarker(b);
  // The new latitude is stored before the second add, so the 50 read back proves the file's values
  // were read again rather than reused.
  MetadataStorage::shared().storeString(a->absolutePath, MetadataSource::exifTool, "GPSLatitude#", "50");
  delegate->addMarker(a);
  // Adding a again replaced its marker instead of adding one, and moved it behind b, so the two
  // markers are now b then a.
  ASSERT_EQ(delegate->markers().size(), 2u);
  EXPECT_EQ(delegate->markers().back().node, a);
  EXPECT_EQ(delegate->markers().back().pointAnnotation->coordinate().latitude, 50);
  EXPECT_EQ(map->annotations().size(), 2u);

  delegate->removeMarker(a);
  ASSERT_EQ(delegate->markers().size(), 1u);
  EXPECT_EQ(delegate->markers()[0].node, b);
  // Removing a leaves b's annotation as the only one on the map.
  EXPECT_EQ(map->annotations(), (std::vector<std::shared_ptr<Annotation>>{delegate->markers()[0].pointAnnotation}));
}

// Files whose names differ only in leading zeros are different files with a marker each.
TEST_F(MapDelegateTest, FilesAreToldApartByTheirPaths) {
  auto& storage = MetadataStorage::shared();
  std::vector<std::shared_ptr<Node>> nodes;
  // Both files get the same coordinate, so their markers form one cluster and any mix-up between
  // the two paths would show in that cluster's colour.
  for (const std::string name : {"IMG1.jpg", "IMG01.jpg"}) {
    const std::string path = "/zeros/" + name;
    storage.storeString(path, MetadataSource::exifTool, "GPSLatitude#", "10");
    storage.storeString(path, MetadataSource::exifTool, "GPSLongitude#", "10");
    nodes.push_back(Node::make(name, path, name));
  }
  for (const auto& node : nodes) delegate->addMarker(node);
  EXPECT_EQ(delegate->markers().size(), 2u);
  model->selectedNodes->setValue({nodes[0]});
  // Cluster colours are recomputed from the model's selected nodes only when this is called;
  // setting the selection alone does not recolour.
  delegate->refreshClusterSelectionStates();
  ASSERT_EQ(clusters().size(), 1u);
  // Orange marks a cluster with some but not all of its files selected, here one of two.
  EXPECT_EQ(viewOf(*clusters()[0]).markerTintColor(), Color::systemOrangeColor()) << "one of the two selected";
}

TEST_F(MapDelegateTest, RemovingAllFileMarkersLeavesPinsAndOtherAnnotations) {
  model->pins->setValue(pins(2));
  delegate->syncPinAnnotations();
  const auto foreign = std::make_shared<platform::PointAnnotation>(platform::LocationCoordinate2D{1, 1}, "x");
  map->addAnnotation(foreign);
  delegate->addMarker(file("JPG", "10", "10"));
  delegate->addMarker(file("MOV", "-10", "-10"));
  // Two pins, one annotation from elsewhere and two file markers are on the map before this; the
  // three left after it are the pins and the foreign annotation.
  delegate->removeAllMediaFileMarkers();
  EXPECT_TRUE(delegate->markers().empty());
  EXPECT_EQ(map->annotations().size(), 3u);
  EXPECT_EQ(delegate->pinMarkers().size(), 2u);
}

TEST_F(MapDelegateTest, PinSyncDropsAddsAndUpdatesInPlace) {
  model->pins->setValue(pins(4));
  delegate->syncPinAnnotations();
  ASSERT_EQ(delegate->pinMarkers().size(), 4u);
  const auto first = delegate->pinMarkers()[0].pointAnnotation;

  // Three pins where four were: the first is renamed and moved, the fourth must go.
  auto three = pins(3);
  three[0] = testing::pinAt("Renamed", -5, -6);
  model->pins->setValue(three);
  delegate->syncPinAnnotations();
  ASSERT_EQ(delegate->pinMarkers().size(), 3u);
  // The first pin keeps the same annotation object, which now has the new title and coordinate.
  EXPECT_EQ(delegate->pinMarkers()[0].pointAnnotation, first);  // updated in place
  EXPECT_EQ(first->title(), "Renamed");
  EXPECT_EQ(first->coordinate(), (platform::LocationCoordinate2D{-5, -6}));
  EXPECT_EQ(map->annotations().size(), 3u);

  // Growing to five adds markers for indexes 3 and 4 after the three kept.
  model->pins->setValue(pins(5));
  delegate->syncPinAnnotations();
  ASSERT_EQ(delegate->pinMarkers().size(), 5u);
  EXPECT_EQ(delegate->pinMarkers()[3].pinIndex, 3);
  EXPECT_EQ(delegate->pinMarkers()[4].pinIndex, 4);
  EXPECT_EQ(delegate->pinMarkers()[4].pointAnnotation->title(), "Pin 5");
  EXPECT_EQ(map->annotations().size(), 5u);
  // New pin markers are selected and let go through the main queue, so only after draining is the
  // map left with nothing selected.
  main->drain();  // the select-and-let-go of the new markers
  EXPECT_TRUE(map->selectedAnnotations().empty());
}

TEST_F(MapDelegateTest, PinsAreColouredByTheCurrentPinNeverClusterAndBecomeCurrentWhenChosen) {
  auto close = pins(2);
  // Both pins and the file below share the coordinate (10, 20), so pins would cluster with each
  // other or with the file if they took part in clustering.
  close[1] = close[0];
  model->pins->setValue(close);
  delegate->syncPinAnnotations();
  delegate->addMarker(file("JPG", "10", "20"));  // at the pins' coordinate
  EXPECT_TRUE(clusters().empty());
  const auto pin0 = delegate->pinMarkers()[0].pointAnnotation;
  const auto pin1 = delegate->pinMarkers()[1].pointAnnotation;
  // A pin that is not the chosen one is drawn orange with a map-pin glyph.
  EXPECT_EQ(viewOf(*pin0).glyphSymbolName(), "mappin.circle.fill");
  EXPECT_EQ(viewOf(*pin0).markerTintColor(), Color::systemOrangeColor());

  // Choosing a pin does not depend on the host accepting file choices.
  host.accepts = false;  // whatever the pointer mode
  choose(pin1);
  EXPECT_EQ(model->currentPinIndex->value(), 1);
  // A view is coloured when it is made, so the pin is removed and added again to get a view that
  // shows the new current pin, green.
  map->removeAnnotation(pin1);  // views are coloured when made
  map->addAnnotation(pin1);
  EXPECT_EQ(viewOf(*pin1).markerTintColor(), Color::systemGreenColor());
}

// The pinned texts follow a pin chosen on the map; the select-and-let-go that colours a new
// pin's marker chooses nothing.
TEST_F(MapDelegateTest, APinChosenOnTheMapIsShownAndANewPinsMarkerChoosesNothing) {
  model->pins->setValue(pins(2));
  model->currentPinIndex->setValue(0);
  // Sets the pinned texts for pin 0 before its markers exist, so the checks after the drain show
  // the new markers' select-and-let-go left them alone.
  model->updateCurrentPinDisplay();
  delegate->syncPinAnnotations();
  main->drain();
  EXPECT_EQ(model->currentPinIndex->value(), 0);
  EXPECT_EQ(model->currentPinName->value(), "Pin 1");

  choose(delegate->pinMarkers()[1].pointAnnotation);
  EXPECT_EQ(model->currentPinIndex->value(), 1);
  EXPECT_EQ(model->currentPinName->value(), "Pin 2");
  // Pin 2 is at latitude 30 and longitude 50 (see `pins`), written signed with six decimals.
  EXPECT_EQ(model->pinnedLatitudeString->value(), "+30.000000");
  EXPECT_EQ(model->pinnedLongitudeString->value(), "+50.000000");
  // Choosing the current pin again (centring on it does) keeps a coordinate picked since.
  model->pinnedLatitudeString->setValue("+1.000000");
  // A second choice of the current pin leaves the pinned texts as they are, so the "+1.000000" set
  // in between stays.
  choose(delegate->pinMarkers()[1].pointAnnotation);
  EXPECT_EQ(model->pinnedLatitudeString->value(), "+1.000000");
}

TEST_F(MapDelegateTest, ATightClusterSelectsItsFilesAndGuardsItsMembersForHalfASecond) {
  // Three files at exactly one coordinate always fall in a single cluster, drawn grey with a stack
  // glyph while none of them is selected.
  const auto a = file("JPG", "48.85", "2.35"), b = file("JPG", "48.85", "2.35"), c = file("JPG", "48.85", "2.35");
  for (const auto& node : {a, b, c}) delegate->addMarker(node);
  ASSERT_EQ(clusters().size(), 1u);
  const auto cluster = clusters()[0];
  EXPECT_EQ(cluster->memberAnnotations().size(), 3u);
  EXPECT_EQ(viewOf(*cluster).markerTintColor(), Color::systemGrayColor());
  EXPECT_EQ(viewOf(*cluster).glyphSymbolName(), "photo.stack");

  // Choosing the cluster selects all its files in marker order, asks the host once to select table
  // rows, turns the cluster blue and leaves no annotation selected on the map.
  choose(cluster);
  EXPECT_EQ(model->selectedNodes->value(), (std::vector<std::shared_ptr<Node>>{a, b, c}));
  EXPECT_EQ(host.rowSelections, 1);
  EXPECT_EQ(viewOf(*cluster).markerTintColor(), Color::systemBlueColor());
  EXPECT_TRUE(map->selectedAnnotations().empty());

  // A report for one member right after: ignored.
  const auto member = delegate->markers()[1].pointAnnotation;
  // A view made here for one member stands in for the report the map may send for a member right
  // after a cluster choice.
  MarkerAnnotationView memberView(member, "MediaMarker");
  // 400 ms after the cluster choice is within the half-second guard, so the report is ignored and
  // all three stay selected.
  now += std::chrono::milliseconds(400);
  delegate->didSelectAnnotationView(*map, memberView);
  EXPECT_EQ(model->selectedNodes->value().size(), 3u);
  // Later: that file alone.
  now += std::chrono::milliseconds(200);
  delegate->didSelectAnnotationView(*map, memberView);
  EXPECT_EQ(model->selectedNodes->value(), (std::vector<std::shared_ptr<Node>>{b}));
  EXPECT_EQ(memberView.markerTintColor(), Color::systemBlueColor());
  EXPECT_EQ(viewOf(*cluster).markerTintColor(), Color::systemOrangeColor());
}

TEST_F(MapDelegateTest, ASpreadClusterZoomsToOneAndAHalfItsExtentWithinTheWorld) {
  struct Case {
    double latitudeExtent, longitudeExtent;
    platform::CoordinateSpan span;
  };
  // The span is 1.5 times the members' extent, capped at 180 by 360 degrees: 1 by 1 gives 1.5 by
  // 1.5, 100 by 200 gives 150 by 300, and 150 by 300 would give 225 by 450, so it is capped to 180
  // by 360.
  for (const Case c : {Case{1, 1, {1.5, 1.5}}, Case{100, 200, {150, 300}}, Case{150, 300, {180, 360}}}) {
    SCOPED_TRACE(c.latitudeExtent);
    // Members sit at half the extent either side of latitude 10 and longitude 0, so the requested
    // region must be centred there.
    const auto member = [&](double sign) {
      return std::make_shared<MediaFileMapAnnotation>(
          file("JPG", "0", "0"), platform::LocationCoordinate2D{10 + sign * c.latitudeExtent / 2, sign * c.longitudeExtent / 2});
    };
    const auto cluster = std::make_shared<ClusterAnnotation>(std::vector<std::shared_ptr<Annotation>>{member(-1), member(1)});
    MarkerAnnotationView view(cluster, "MediaCluster");
    delegate->didSelectAnnotationView(*map, view);
    const auto region = map->lastRequestedRegion();
    ASSERT_TRUE(region);
    EXPECT_NEAR(region->center.latitude, 10, 1e-9);
    EXPECT_NEAR(region->center.longitude, 0, 1e-9);
    EXPECT_NEAR(region->span.latitudeDelta, c.span.latitudeDelta, 1e-9);
    EXPECT_NEAR(region->span.longitudeDelta, c.span.longitudeDelta, 1e-9);
    // Choosing a spread cluster only zooms; it selects no files.
    EXPECT_TRUE(model->selectedNodes->value().empty());
  }
}

// Two files a little apart on the screen: one cluster within 32 points, two markers beyond.
TEST_F(MapDelegateTest, FilesClusterOnlyWithin32PointsOfEachOther) {
  const platform::LocationCoordinate2D centre{20, 0};
  // Distances are measured on screen from the map's centre, since clustering depends on points
  // rather than degrees.
  const platform::Point at = map->convertCoordinateToPoint(centre, map.get());
  for (const auto& [apart, clustered] : {std::pair{28.0, true}, std::pair{31.0, true}, std::pair{34.0, false},
                                         std::pair{38.0, false}}) {
    SCOPED_TRACE(apart);
    // The second file is put `apart` points to the right of the first; its longitude is written
    // with nine decimals because `file` takes values as text.
    const auto other = map->convertPointToCoordinate({at.x + apart, at.y}, map.get());
    char longitude[32];
    std::snprintf(longitude, sizeof longitude, "%.9f", other.longitude);
    delegate->addMarker(file("JPG", "20", "0"));
    delegate->addMarker(file("JPG", "20", longitude));
    // 28 and 31 points apart cluster and 34 and 38 do not, which places the limit at 32 points.
    EXPECT_EQ(clusters().size(), clustered ? 1u : 0u);
    // Clearing between rounds keeps each pair from clustering with the last round's files.
    delegate->removeAllMediaFileMarkers();
  }
}

TEST_F(MapDelegateTest, AClusterIsColouredByHowManyOfItsFilesAreSelected) {
  std::vector<std::shared_ptr<Node>> nodes;
  for (int i = 0; i < 4; ++i) nodes.push_back(file("JPG", "-20", "30"));
  for (const auto& node : nodes) delegate->addMarker(node);
  ASSERT_EQ(clusters().size(), 1u);
  struct Case {
    std::vector<std::shared_ptr<Node>> selected;
    Color tint;
  };
  // Two of four selected gives orange, none grey and all four blue.
  for (const auto& c : {Case{{nodes[0], nodes[2]}, Color::systemOrangeColor()}, Case{{}, Color::systemGrayColor()},
                        Case{nodes, Color::systemBlueColor()}}) {
    model->selectedNodes->setValue(c.selected);
    delegate->refreshClusterSelectionStates();
    EXPECT_EQ(viewOf(*clusters()[0]).markerTintColor(), c.tint);
  }
}

TEST_F(MapDelegateTest, FilesAreChosenOnlyInTheFileSelectingModeAndNotWhileSyncing) {
  const auto node = file("JPG", "-20", "30");
  delegate->addMarker(node);
  const auto annotation = delegate->markers()[0].pointAnnotation;
  // A single file marker is drawn grey with a photo glyph while not selected.
  EXPECT_EQ(viewOf(*annotation).markerTintColor(), Color::grayColor());
  EXPECT_EQ(viewOf(*annotation).glyphSymbolName(), "photo");
  host.accepts = false;
  // Ignored while the host does not accept file choices.
  choose(annotation);
  host.accepts = true;
  delegate->isProgrammaticallySyncingSelection = true;
  // Ignored while the delegate is setting the map selection itself, so that syncing does not feed
  // back into the model.
  choose(annotation);
  EXPECT_TRUE(model->selectedNodes->value().empty());
  delegate->isProgrammaticallySyncingSelection = false;
  choose(annotation);
  EXPECT_EQ(model->selectedNodes->value(), (std::vector<std::shared_ptr<Node>>{node}));
  EXPECT_EQ(viewOf(*annotation).markerTintColor(), Color::systemBlueColor());
}

// A file that has left the file list: a marker of it handed over late goes nowhere, its marker
// goes, and until then a click on it or its cluster chooses only listed files.
TEST_F(MapDelegateTest, FilesThatLeftTheListLoseTheirMarkersAndAreNeverChosen) {
  // Installed in the registry, the delegate takes markers handed to it through
  // `MapViewDelegateRegistry::current()` from any thread.
  delegate = MapDelegate::makeInstalled(map, model, &host);
  const auto kept = file("JPG", "10", "10"), left = file("JPG", "-20", "30"), late = file("JPG", "30", "-30");
  const auto listedHere = file("JPG", "48.85", "2.35"), leftHere = file("JPG", "48.85", "2.35");
  for (const auto& node : {kept, left, listedHere, leftHere}) delegate->addMarker(node);
  const auto leftAnnotation = delegate->markers()[1].pointAnnotation;
  // Added from another thread, this marker is handed to the main thread and so is still waiting
  // when its file is withdrawn.
  std::thread worker([&] { MapViewDelegateRegistry::current()->addMarker(late); });  // a read that ends late
  worker.join();
  for (const auto& node : {left, late, leftHere}) node->withdraw();

  // Its file has been withdrawn, so choosing its marker selects nothing.
  choose(leftAnnotation);
  EXPECT_TRUE(model->selectedNodes->value().empty());
  ASSERT_EQ(clusters().size(), 1u);
  // The cluster holds `listedHere` and `leftHere`, and choosing it selects only the one still
  // listed.
  choose(clusters()[0]);
  EXPECT_EQ(model->selectedNodes->value(), (std::vector<std::shared_ptr<Node>>{listedHere}));

  delegate->removeMarkers({left, late, leftHere});
  main->drain();
  // Removing the three files and draining leaves two markers; the late marker, run after its file
  // was withdrawn, was not added.
  ASSERT_EQ(delegate->markers().size(), 2u);
  EXPECT_EQ(delegate->markers()[0].node, kept);
  EXPECT_EQ(delegate->markers()[1].node, listedHere);
  EXPECT_EQ(fileAnnotations(), 2u);
  // A withdrawn file gets no marker even when added on the main thread.
  delegate->addMarker(left);  // a read of it that ends on the main thread
  EXPECT_EQ(delegate->markers().size(), 2u);
  // Clears the registry, so later tests are not handed this delegate.
  MapViewDelegateRegistry::install(nullptr);
}

// Long enough for the worker to read runs of markers itself and leave the rest to the main thread.
TEST_F(MapDelegateTest, MarkersFromAWorkerThreadArriveOnTheMainThreadInCallOrder) {
  delegate = MapDelegate::makeInstalled(map, model, &host);
  std::vector<std::shared_ptr<Node>> nodes;
  // Coordinates cycle as i % 80 and i % 170, which lets each marker's position be checked against
  // its node's index.
  for (int i = 0; i < 700; ++i) nodes.push_back(file("JPG", std::to_string(i % 80), std::to_string(i % 170)));
  nodes[5] = file("JPG", "", "");  // values gone: a marker without annotation
  std::thread worker([&] {
    const auto sink = MapViewDelegateRegistry::current();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      sink->addMarker(nodes[i]);
      // Removing node 3 after 400 adds must take effect after its own add and before the adds that
      // follow.
      if (i == 400) sink->removeMarker(nodes[3]);
    }
    MetadataStorage::shared().storeString(nodes[9]->absolutePath, MetadataSource::exifTool, "GPSLatitude#", "44");
    sink->addMarker(nodes[9]);  // again, read anew
  });
  worker.join();
  // Nothing has reached the delegate yet: everything from the worker waits on the main queue until
  // the drain.
  EXPECT_TRUE(delegate->markers().empty());  // nothing touched the map off the main thread
  main->drain();
  const auto& markers = delegate->markers();
  // 700 adds, less node 3, give 699 markers; node 9's second add replaced its first and moved it
  // to the end at (44, 9).
  ASSERT_EQ(markers.size(), 699u);
  EXPECT_EQ(markers[3].node, nodes[4]);
  EXPECT_EQ(markers.back().node, nodes[9]);
  EXPECT_EQ(markers.back().pointAnnotation->coordinate(), (platform::LocationCoordinate2D{44, 9}));
  // Node 5 has no stored values, so its marker, now at place 4, has no annotation.
  EXPECT_EQ(markers[4].pointAnnotation, nullptr);
  for (std::size_t at = 5; at + 1 < markers.size(); ++at) {
    // Places 5 to 7 hold nodes 6 to 8 (node 3 removed); from place 8 on both nodes 3 and 9 are
    // behind, so place 8 holds node 10.
    const std::size_t i = at < 8 ? at + 1 : at + 2;  // nodes 3 and 9 moved
    ASSERT_EQ(markers[at].node, nodes[i]);
    ASSERT_NE(markers[at].pointAnnotation, nullptr);
    EXPECT_EQ(markers[at].pointAnnotation->coordinate(),
              (platform::LocationCoordinate2D{double(i % 80), double(i % 170)}));
  }
  // 699 markers less the one without annotation give 698 file annotations.
  EXPECT_EQ(fileAnnotations(), 698u);
  MapViewDelegateRegistry::install(nullptr);
}

// A change made on the main thread comes after everything handed over before it, a run of markers
// the worker is reading at that moment included: what stays after removing all is the worker's
// later markers only, in order.
TEST_F(MapDelegateTest, AChangeOnTheMainThreadWaitsForTheMarkersHandedOverBeforeIt) {
  delegate = MapDelegate::makeInstalled(map, model, &host);
  std::vector<std::shared_ptr<Node>> nodes;
  for (int i = 0; i < 3000; ++i) nodes.push_back(file("JPG", "10", "20"));
  // Each attempt waits for a higher count before removing all, from 200 up to 200 + 29 × 90 =
  // 2810, all below 3000, to meet the worker at different points in its run.
  for (std::size_t attempt = 0; attempt < 30; ++attempt) {  // each a chance to meet a run being read
    std::atomic<std::size_t> added{0};
    std::thread worker([&] {
      const auto sink = MapViewDelegateRegistry::current();
      for (const auto& node : nodes) {
        sink->addMarker(node);
        added.fetch_add(1);
      }
    });
    const bool reached = testing::spinUntil([&] { return added.load() >= 200u + attempt * 90; });
    const std::size_t handedOver = added.load();
    // Called on the main thread while the worker may still be adding, so it must remove everything
    // handed over before it, including a run the worker is reading at that moment.
    delegate->removeAllMediaFileMarkers();
    worker.join();
    ASSERT_TRUE(reached);
    main->drain();
    const auto& markers = delegate->markers();  // none when the worker finished first
    // The markers left must be the last ones added, in order, so their count tells where they
    // began among the nodes.
    const std::size_t first = nodes.size() - markers.size();
    // Every node handed over before the removal is gone, so the first marker left can come no
    // earlier than that count.
    EXPECT_GE(first, handedOver);
    for (std::size_t at = 0; at < markers.size(); ++at) ASSERT_EQ(markers[at].node, nodes[first + at]) << at;
    EXPECT_EQ(fileAnnotations(), markers.size());
    // Clearing after the check starts the next attempt with no markers, since the leftover count
    // is read from the markers alone.
    delegate->removeAllMediaFileMarkers();
  }
  MapViewDelegateRegistry::install(nullptr);
}

}  // namespace
}  // namespace pellora
