// The main window as the program makes it: tab switches as the user makes them (one map and one
// split view moved between the tab walls), the info pane's limits and restore, the pin menu's
// validation, adding sources through the open panel and clearing them, and the status line's timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../core/TempDir.h"
#include "MainWindowTesting.h"
#include "PinTesting.h"
#include "views/map/MapDelegate.h"
#include "views/map/MapOverlay.h"
#include "views/map/MapWallControls.h"
#include "app/QuindleSplitView.h"
#include "app/QuindleSplitViewDelegate.h"
#include "catalogue/DescriptiveTagSpace.h"
#include "catalogue/FileNode.h"
#include "catalogue/MetadataStorage.h"
#include "filelist/OutputEngine.h"
#include "filelist/SourceListData.h"
#include "platform/core/Resources.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/MainMenuLoader.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ProgressIndicator.h"
#include "platform/ui/RecordingOpenPanelPresenter.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabView.h"
#include "platform/ui/TableHeaderView.h"
#include "platform/ui/TableView.h"
#include "toolkit/bricks/ControlBricks.h"
#include "toolkit/bricks/FragmentStackView.h"
#include "toolkit/bricks/FragmentWall.h"
#include "toolkit/bricks/PopUpBricks.h"
#include "platform/ui/TextLabel.h"
#include "toolkit/variables/SmartTimerWrapper.h"
#include "views/infopane/InfoPaneController.h"
#include "views/infopane/InfoPaneTableCellView.h"
#include "views/tables/DualLinePreviewTableCellView.h"
#include "views/tables/TagListTableViewController.h"

namespace pellora {
namespace platform {
void PrintTo(const Rect& rect, std::ostream* out) { *out << toString(rect); }
}  // namespace platform
namespace {
using platform::Rect;
using platform::View;
using testing::MainWindowFixture;

class MainWindow_ : public testing::NodeTestBase {};

// Counts the views of the type under the view, in every tab's page whether it shows or not.
template <typename T>
int countInTree(const View& view) {
  int count = dynamic_cast<const T*>(&view) != nullptr ? 1 : 0;
  for (const auto& child : view.subviews()) count += countInTree<T>(*child);
  if (const auto* tabs = dynamic_cast<const platform::TabView*>(&view)) {
    for (const auto& item : tabs->tabViewItems()) {
      if (item->view() != nullptr && item->view()->superview() != &view) count += countInTree<T>(*item->view());
    }
  }
  return count;
}

// The map, its overlay, toolbars and search field, and the split view, each once in the window;
// the map's group together in one wall.
void expectOneOfEach(MainWindowFixture& screen) {
  MainContentViewController& content = screen.content();
  View& root = *screen.window().contentView();
  EXPECT_EQ(countInTree<platform::MapView>(root), 1);
  EXPECT_EQ(countInTree<MapOverlay>(root), 1);
  EXPECT_EQ(countInTree<QuindleSplitView>(root), 1);
  const View* wall = content.mapView->superview();
  EXPECT_EQ(content.mapOverlay->superview(), wall);
  EXPECT_EQ(content.mapWallControls->mapModeToolbarView->superview(), wall);
  EXPECT_EQ(content.mapWallControls->mapZoomToolbarView->superview(), wall);
  EXPECT_EQ(content.mapWallControls->mapSearchField->superview(), wall);
  EXPECT_EQ(content.mapOverlay->frame(), content.mapView->frame());
  ASSERT_EQ(content.splitView->arrangedSubviews().size(), 2u);
  EXPECT_EQ(content.splitView->arrangedSubviews()[0], content.previewTableScrollView);
  EXPECT_EQ(content.splitView->arrangedSubviews()[1], content.infoPaneView);
}

void expectFills(const View& view, const View& wall) { EXPECT_EQ(view.frame(), wall.bounds()); }

// Combined: the map across the top, 0.6 of the width high unless the split view below would get
// less than its least, and never less than 0.4 of the height; the split view below it, down to the
// bottom.
void expectCombined(MainWindowFixture& screen) {
  MainContentViewController& content = screen.content();
  const Wall& wall = *content.combinedWall;
  ASSERT_EQ(content.mapView->superview(), &wall);
  ASSERT_EQ(content.splitView->superview(), &wall);
  const Rect map = content.mapView->frame();
  const Rect split = content.splitView->frame();
  const Rect bounds = wall.bounds();
  EXPECT_EQ(map.minX(), 0);
  EXPECT_EQ(map.width(), bounds.width());
  EXPECT_EQ(map.maxY(), bounds.maxY());
  EXPECT_EQ(split.minY(), 0);
  EXPECT_EQ(split.width(), bounds.width());
  const double gap = map.minY() - split.maxY();
  EXPECT_GT(gap, 0);
  const double least = content.combinedMapLeastShare * bounds.height();
  EXPECT_NEAR(map.height(),
              std::max(std::min(0.6 * bounds.width(), bounds.height() - gap - content.splitViewMinimumHeight), least), 0.5);
  if (map.height() > least + 0.5) {
    EXPECT_GE(split.height(), content.splitViewMinimumHeight - 0.5);
  }
}
}  // namespace

TEST_F(MainWindow_, ItemsCombinedMapItemsMovesOneMapAndOneSplitView) {
  MainWindowFixture screen;
  MainContentViewController& content = screen.content();
  screen.list(testing::cityFiles());

  screen.showSegment(0);
  EXPECT_EQ(screen.shownWall(), content.filePreviewWall.get());
  EXPECT_EQ(content.previousTabIndex, PreviewTab::items);
  expectFills(*content.splitView, *content.filePreviewWall);
  expectFills(*content.mapView, *content.mapWall);
  expectOneOfEach(screen);

  screen.showSegment(2);
  EXPECT_EQ(screen.shownWall(), content.combinedWall.get());
  expectCombined(screen);
  expectOneOfEach(screen);

  screen.showSegment(1);
  EXPECT_EQ(screen.shownWall(), content.mapWall.get());
  expectFills(*content.mapView, *content.mapWall);
  // The split view stays where it was last needed.
  EXPECT_EQ(content.splitView->superview(), content.combinedWall.get());
  expectOneOfEach(screen);

  screen.showSegment(0);
  EXPECT_EQ(screen.shownWall(), content.filePreviewWall.get());
  expectFills(*content.splitView, *content.filePreviewWall);
  EXPECT_GT(content.previewTableScrollView->frame().height(), 0);
  EXPECT_GE(content.infoPaneView->frame().height(), 200);
  expectOneOfEach(screen);
}

TEST_F(MainWindow_, HorizontalShowsTheNarrowTableBesideTheMapAndCombinedTakesTheSplitViewBack) {
  MainWindowFixture screen;
  MainContentViewController& content = screen.content();
  screen.showSegment(0);
  screen.showSegment(3);
  EXPECT_EQ(screen.shownWall(), content.combinedHorizontalWall.get());
  EXPECT_EQ(content.previousTabIndex, PreviewTab::combinedHorizontal);
  const Rect bounds = content.combinedHorizontalWall->bounds();
  const Rect narrow = content.minimalPreviewTableScrollView->frame();
  const Rect map = content.mapView->frame();
  EXPECT_EQ(content.minimalPreviewTableScrollView->superview(), content.combinedHorizontalWall.get());
  EXPECT_EQ(narrow.width(), 280);
  EXPECT_EQ(narrow.maxX(), bounds.maxX());
  EXPECT_EQ(narrow.height(), bounds.height());
  EXPECT_EQ(map, Rect(0, 0, narrow.minX(), bounds.height()));
  // No info pane here: the split view stayed in the items tab.
  EXPECT_EQ(content.splitView->superview(), content.filePreviewWall.get());
  expectOneOfEach(screen);

  screen.showSegment(2);
  expectCombined(screen);
  expectOneOfEach(screen);
  screen.showSegment(3);
  screen.showSegment(2);  // the split view stayed in the combined tab: it is tied to the map again
  expectCombined(screen);
}

TEST_F(MainWindow_, TheCombinedMapIsCappedOnWideWindowsAndProportionalOnTallOnes) {
  for (const platform::Size size : {platform::Size{1400, 900}, platform::Size{2600, 800}, platform::Size{1400, 1400},
                                    platform::Size{900, 600}}) {
    SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
    MainWindowFixture screen(size);
    screen.showSegment(2);
    expectCombined(screen);
  }
}

// At every size the window allows the Combined tab shares the height out: the map above, the table
// showing its header and four rows, the info pane below with at least its least where the window
// is high enough for it and what the table leaves where it is not, even where the stored pane is at
// its most and however far its divider is dragged up.
TEST_F(MainWindow_, TheCombinedTabGivesTheMapTheTableAndTheInfoPaneEachAShare) {
  for (const platform::Size size : {platform::Size{1400, 900}, platform::Size{1100, 700}, platform::Size{900, 600}}) {
    SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
    MainWindowFixture screen(size, [](DataModel& model) {
      model.previewMode->setValue(2);
      model.infoPaneHeight->setValue(400);
    });
    MainContentViewController& content = screen.content();
    screen.list(testing::cityFiles());
    screen.showSegment(2);
    QuindleSplitView& split = *content.splitView;
    const double wall = content.combinedWall->bounds().height();
    const auto table = [&] { return content.previewTableScrollView->frame().height(); };
    const auto pane = [&] { return content.infoPaneView->frame().height(); };
    const double fourRows = QuindleSplitViewDelegate::minimumHeightOfTable;
    // The header and the first four rows lie inside the table's scroll view, in the window.
    const auto expectFourRowsShown = [&] {
      auto* rows = dynamic_cast<platform::TableView*>(content.previewTableScrollView->documentView());
      ASSERT_NE(rows, nullptr);
      const View& scroll = *content.previewTableScrollView;
      const Rect shown = scroll.convertRectToView(scroll.bounds(), nullptr);
      const auto inside = [&](const Rect& rect) { return shown.intersection(rect) == rect; };
      const View& header = *rows->headerView();
      EXPECT_TRUE(inside(header.convertRectToView(header.bounds(), nullptr)));
      for (int row = 0; row < 4; ++row) {
        EXPECT_TRUE(inside(rows->convertRectToView(rows->rectOfRow(row), nullptr))) << "row " << row;
      }
    };
    // The stored height is put back half a second after the build, as far as the table lets it.
    const double panes = split.frame().height() - split.dividerThickness();
    ASSERT_TRUE(screen.main->runUntil([&] { return std::abs(table() - fourRows) < 0.5; }, 10)) << table();
    expectFourRowsShown();
    EXPECT_NEAR(pane(), panes - table(), 0.5);
    EXPECT_GE(pane(), std::min(200.0, panes - fourRows) - 0.5);
    EXPECT_GE(pane(), 100);
    EXPECT_GE(content.mapView->frame().height(), 0.4 * wall - 0.5);
    split.setPositionOfDivider(0, 0);
    screen.layOut();
    EXPECT_GE(table(), fourRows - 0.5);
    expectFourRowsShown();
    EXPECT_GE(pane(), std::min(200.0, panes - fourRows) - 0.5);
  }
}

// Files far north and far south, and files around the Pacific across the antimeridian: until it is
// moved, the map shows every file's marker whole (the balloon above its place inside the map and
// below the pointer-mode buttons laid over its top edge), on the Map tab, in the Combined tab's
// shorter map and in the Horizontal tab's narrower one, at 1400 x 900 down to the least window,
// whichever tab was shown first; files across the antimeridian are fitted the short way round.
// Once the user moved the map, markers that arrive later leave it where it is.
TEST_F(MainWindow_, TheMapShowsEveryFilesMarkerWholeUntilItIsMoved) {
  struct Place {
    const char* name;
    const char* latitude;
    const char* latitudeRef;
    const char* longitude;
    const char* longitudeRef;
  };
  struct Places {
    std::vector<Place> places;
    std::optional<double> centreLongitude;  // midway along the shortest arc that holds them
  };
  const Places sets[] = {{{{"reykjavik.jpg", "64.1466", "N", "21.9426", "W"},
                           {"oslo.jpg", "59.9139", "N", "10.7522", "E"},
                           {"sydney.jpg", "33.8688", "S", "151.2093", "E"},
                           {"paris.jpg", "48.8566", "N", "2.3522", "E"}},
                          std::nullopt},
                         {{{"anchorage.jpg", "61.2181", "N", "149.9003", "W"},
                           {"samoa.jpg", "13.8333", "S", "171.7667", "W"},
                           {"tonga.jpg", "21.1394", "S", "175.2042", "W"},
                           {"fiji.jpg", "18.1416", "S", "178.4419", "E"},
                           {"mcmurdo.jpg", "77.8463", "S", "166.6682", "E"}},
                          -171.616}};
  const auto stored = [](const Place& place) {
    return testing::storedNode({place.name,
                                {{"GPSLatitude#", place.latitude},
                                 {"GPSLatitudeRef", place.latitudeRef},
                                 {"GPSLongitude#", place.longitude},
                                 {"GPSLongitudeRef", place.longitudeRef}},
                                DataAvailabilty::complete,
                                DataAvailabilty::none});
  };
  struct Case {
    platform::Size size;
    std::vector<std::int64_t> tabs;  // the first is shown when the markers arrive
  };
  const Case cases[] = {{{1400, 900}, {1, 2, 3}}, {{1400, 900}, {0, 2, 1}},    {{1100, 720}, {1, 2, 3}},
                        {{1100, 720}, {0, 3, 2, 1}}, {{1100, 700}, {3, 1, 2}}, {{900, 600}, {2, 3, 1}}};
  for (const Places& set : sets) {
    for (const Case& one : cases) {
      SCOPED_TRACE(::testing::Message() << set.places.front().name << ", " << one.size.width << " x " << one.size.height
                                        << ", first tab " << one.tabs.front());
      MainWindowFixture screen(one.size);
      MainContentViewController& content = screen.content();
      std::vector<std::shared_ptr<Node>> files;
      for (const Place& place : set.places) files.push_back(stored(place));
      screen.list(files);
      screen.showSegment(one.tabs.front());
      for (const auto& file : files) content.mapDelegate->addMarker(file);  // as the readers add them
      screen.layOut();
      platform::MapView& map = *content.mapView;
      const auto expectWhole = [&] {
        ASSERT_EQ(content.mapDelegate->markers().size(), files.size());
        const Rect bounds = map.bounds();
        const View& buttons = *content.mapWallControls->mapModeToolbarView;
        const Rect overButtons = map.convertRectFromView(buttons.frame(), buttons.superview());
        ASSERT_GT(overButtons.height(), 0);
        for (const auto& marker : content.mapDelegate->markers()) {
          // The balloon stands on its place (y up) and is 28 x 36.
          const platform::Point tip = map.convertCoordinateToPoint(marker.pointAnnotation->coordinate(), &map);
          EXPECT_GE(tip.y, bounds.minY()) << marker.node->name;
          EXPECT_LE(tip.y + 36, overButtons.minY()) << marker.node->name;
          EXPECT_GE(tip.x - 14, bounds.minX()) << marker.node->name;
          EXPECT_LE(tip.x + 14, bounds.maxX()) << marker.node->name;
        }
        if (set.centreLongitude) {
          EXPECT_NEAR(map.region().center.longitude, *set.centreLongitude, 0.01);
        }
      };
      for (const std::int64_t tab : one.tabs) {
        screen.showSegment(tab);
        if (tab == 0) continue;
        SCOPED_TRACE(tab == 1 ? "map tab" : tab == 2 ? "combined tab" : "horizontal tab");
        expectWhole();
      }

      map.setCenterCoordinate({0, 100}, false);  // as a drag does
      const auto moved = map.region();
      content.mapDelegate->addMarker(stored({"cape-town.jpg", "33.9249", "S", "18.4241", "E"}));
      screen.layOut();
      EXPECT_EQ(content.mapDelegate->markers().size(), files.size() + 1);
      EXPECT_NEAR(map.region().center.latitude, moved.center.latitude, 1e-9);
      EXPECT_NEAR(map.region().center.longitude, moved.center.longitude, 1e-9);
    }
  }
}

TEST_F(MainWindow_, TheWaitingTabShowsWhileDataIsAwaitedWhateverTheSegment) {
  MainWindowFixture screen;
  MainContentViewController& content = screen.content();
  screen.model->previewMode->setValue(2);
  screen.model->waitingForData->setValue(true);
  screen.layOut();
  EXPECT_EQ(screen.shownWall(), content.waitPreviewWall.get());
  EXPECT_EQ(content.previousTabIndex, PreviewTab::wait);
  EXPECT_TRUE(content.waitSpinner->isAnimating());
  EXPECT_EQ(content.tabControl->selectedSegment(), 2);

  screen.model->waitingForData->setValue(false);
  screen.layOut();
  EXPECT_EQ(screen.shownWall(), content.combinedWall.get());
  screen.model->waitingForData->setValue(true);
  screen.layOut();
  EXPECT_EQ(screen.shownWall(), content.waitPreviewWall.get());
  // Choosing a segment while waiting changes the segment only.
  content.tabControl->selectionChangedFunction(3);
  screen.layOut();
  EXPECT_EQ(screen.model->previewMode->value(), 3);
  EXPECT_EQ(screen.shownWall(), content.waitPreviewWall.get());
  screen.model->waitingForData->setValue(false);
  screen.layOut();
  EXPECT_EQ(screen.shownWall(), content.combinedHorizontalWall.get());
}

TEST_F(MainWindow_, TheFirstSelectedFileIsScrolledIntoViewInTheTableOfTheTabShown) {
  MainWindowFixture screen;
  MainContentViewController& content = screen.content();
  std::vector<std::shared_ptr<Node>> files;
  for (int i = 0; i < 300; ++i) files.push_back(testing::storedNode({"IMG_" + std::to_string(i) + ".jpg", {}, std::nullopt, std::nullopt}));
  screen.list(files);
  screen.showSegment(1);
  // Whether the row shows in the scroll view's clip view.
  const auto visible = [](platform::ScrollView& scrollView, int row) {
    auto& table = dynamic_cast<platform::TableView&>(*scrollView.documentView());
    const View& clip = *scrollView.contentView();
    return !table.convertRectFromView(clip.bounds(), &clip).intersection(table.rectOfRow(row)).isEmpty();
  };
  screen.model->selectedNodes->setValue({files[250], files[260]});
  content.selectRowsAccordingToCurrentSelectionVariables();
  EXPECT_FALSE(visible(*content.previewTableScrollView, 250));
  screen.showSegment(0);
  EXPECT_TRUE(visible(*content.previewTableScrollView, 250));
  EXPECT_FALSE(visible(*content.minimalPreviewTableScrollView, 250));
  screen.showSegment(3);
  EXPECT_TRUE(visible(*content.minimalPreviewTableScrollView, 250));
}

// A file chosen on the map in the Combined tab: its row ends up wholly inside the table's visible
// part once the window has settled, whether it lay just below the visible rows or far down.
TEST_F(MainWindow_, AFileChosenOnTheMapIsScrolledWhollyIntoViewInTheCombinedTab) {
  MainWindowFixture screen({1400, 1400});  // tall: the table shows a dozen rows
  MainContentViewController& content = screen.content();
  std::vector<std::shared_ptr<Node>> files;
  for (int i = 0; i < 300; ++i) {
    const std::string latitude = std::to_string(40 + (i % 20) * 0.5), longitude = std::to_string(i / 20 * 0.5);
    files.push_back(testing::storedNode({"IMG_" + std::to_string(1000 + i) + ".jpg",
                                         {{"City", "Town " + std::to_string(i)},
                                          {"GPSLatitude#", latitude},
                                          {"GPSLongitude#", longitude},
                                          {"GPSLatitudeRef", "N"},
                                          {"GPSLongitudeRef", "E"}},
                                         DataAvailabilty::complete,
                                         DataAvailabilty::incomplete}));
  }
  screen.list(files);
  for (const auto& file : files) content.mapDelegate->addMarker(file);
  screen.showSegment(2);
  ASSERT_EQ(content.previousTabIndex, PreviewTab::vertical);
  platform::TableView& table = *content.previewTableView();
  const View& clip = *content.previewTableScrollView->contentView();
  const auto visibleRect = [&] { return table.convertRectFromView(clip.bounds(), &clip); };
  const auto chooseOnMap = [&](const std::shared_ptr<Node>& file) {
    for (const auto& marker : content.mapDelegate->markers()) {
      if (marker.node != file) continue;
      // Close enough for the marker to stand alone, as the user zooms in before a click.
      content.mapView->setRegion({marker.pointAnnotation->coordinate(), {0.1, 0.1}}, false);
      content.mapView->selectAnnotation(marker.pointAnnotation, false);
    }
    screen.layOut();
  };
  // The first row below the visible ones, then one far down, then one back above.
  const Rect shown = visibleRect();
  int justBelow = 0;
  while (justBelow < table.numberOfRows() && table.rectOfRow(justBelow).minY() < shown.maxY()) ++justBelow;
  ASSERT_LT(justBelow, 250);
  for (const int row : {justBelow, 250, 3}) {
    chooseOnMap(files[static_cast<std::size_t>(row)]);
    ASSERT_EQ(table.selectedRowIndexes(), std::set<int>{row});
    const Rect visible = visibleRect(), target = table.rectOfRow(row);
    EXPECT_TRUE(visible.minY() <= target.minY() && target.maxY() <= visible.maxY())
        << row << ": " << platform::toString(target) << " in " << platform::toString(visible);
  }
}

TEST_F(MainWindow_, MirroringTheSelectionIsNotReportedBackButAStepIs) {
  MainWindowFixture screen;
  MainContentViewController& content = screen.content();
  const auto files = testing::cityFiles();
  screen.list(files);
  screen.showSegment(3);
  // A map choice that holds a file the list does not show: both tables show the listed ones, and
  // the model keeps the whole choice.
  const auto elsewhere = testing::storedNode({"elsewhere.jpg", {}, std::nullopt, std::nullopt});
  screen.model->selectedNodes->setValue({files[3], elsewhere, files[0]});
  content.selectRowsAccordingToCurrentSelectionVariables();
  EXPECT_EQ(content.previewTableView()->selectedRowIndexes(), (std::set<int>{0, 3}));
  EXPECT_EQ(content.minimalPreviewTableView()->selectedRowIndexes(), (std::set<int>{0, 3}));
  EXPECT_FALSE(content.selectionChangedFromTable);
  EXPECT_EQ(screen.model->selectedNodes->value().size(), 3u);

  // A step selects through the table, which reports it as the user's.
  screen.model->stepperMode->setValue(StepperMode::city);
  content.selectItem(true);  // from the two cities selected: the list's first city, Paris
  EXPECT_TRUE(content.selectionChangedFromTable);
  EXPECT_EQ(screen.model->selectedNodes->value(), (std::vector<std::shared_ptr<Node>>{files[0], files[2]}));
  content.selectItem(true);
  EXPECT_EQ(screen.model->selectedNodes->value(), (std::vector<std::shared_ptr<Node>>{files[1]}));
  screen.model->stepperMode->setValue(StepperMode::inactive);
  content.selectItem(false);
  EXPECT_EQ(screen.model->selectedNodes->value(), (std::vector<std::shared_ptr<Node>>{files[0]}));
  screen.layOut();
  EXPECT_FALSE(content.selectionChangedFromTable);
}

TEST_F(MainWindow_, TheInfoPaneStaysBetween200And400AndOnlyItCollapses) {
  MainWindowFixture screen({1400, 900}, [](DataModel& model) { model.infoPaneHeight->setValue(250); });
  MainContentViewController& content = screen.content();
  screen.showSegment(0);
  QuindleSplitView& split = *content.splitView;
  const double height = split.frame().height();
  const double thickness = split.dividerThickness();
  const auto pane = [&] { return content.infoPaneView->frame().height(); };
  // The stored height is put back first, half a second after the build.
  ASSERT_TRUE(screen.main->runUntil([&] { return std::abs(pane() - 250) < 0.5; }, 10)) << pane();
  struct Drag {
    double paneAsked;
    double paneGot;
  };
  for (const Drag drag : {Drag{300, 300}, Drag{120, 200}, Drag{500, 400}, Drag{200, 200}, Drag{400, 400}}) {
    SCOPED_TRACE(drag.paneAsked);
    split.setPositionOfDivider(height - thickness - drag.paneAsked, 0);
    screen.layOut();
    EXPECT_NEAR(pane(), drag.paneGot, 0.5);
    EXPECT_FALSE(split.isSubviewCollapsed(*content.infoPaneView));
  }
  split.dividerDoubleClicked(0);
  screen.layOut();
  EXPECT_TRUE(split.isSubviewCollapsed(*content.infoPaneView));
  EXPECT_FALSE(split.isSubviewCollapsed(*content.previewTableScrollView));
  EXPECT_NEAR(content.previewTableScrollView->frame().height(), height - thickness, 0.5);
  // The table never collapses, however far the divider is pushed up.
  split.setPositionOfDivider(0, 0);
  screen.layOut();
  EXPECT_FALSE(split.isSubviewCollapsed(*content.previewTableScrollView));
  EXPECT_NEAR(pane(), 400, 0.5);

  content.toggleInfoPane();
  screen.layOut();
  EXPECT_TRUE(split.isSubviewCollapsed(*content.infoPaneView));
  content.toggleInfoPane();
  screen.layOut();
  EXPECT_NEAR(pane(), 200, 0.5);
}

TEST_F(MainWindow_, TheInfoPaneStartsAsStored) {
  struct Stored {
    bool collapsed;
    double height;
    double expected;  // negative: collapsed
  };
  for (const Stored stored : {Stored{false, 120, 200}, Stored{false, 320, 320}, Stored{true, 320, -1}}) {
    SCOPED_TRACE(::testing::Message() << stored.collapsed << " " << stored.height);
    MainWindowFixture screen({1400, 900}, [&](DataModel& model) {
      model.infoPaneIsCollapsed->setValue(stored.collapsed);
      model.infoPaneHeight->setValue(stored.height);
    });
    screen.showSegment(0);
    MainContentViewController& content = screen.content();
    // The restore waits half a second after the build, and for the first layout.
    const auto restored = [&] {
      screen.window().layoutIfNeeded();
      const double pane = content.infoPaneView->frame().height();
      return content.splitView->isSubviewCollapsed(*content.infoPaneView) ? stored.expected < 0
                                                                          : std::abs(pane - stored.expected) < 0.5;
    };
    EXPECT_TRUE(screen.main->runUntil(restored, 10)) << content.infoPaneView->frame().height();
  }
}

TEST_F(MainWindow_, ThePinMenuItemsAreEnabledExactlyWhileThereArePins) {
  MainWindowFixture screen;
  MainContentViewController& content = screen.content();
  screen.showSegment(0);
  const auto menu = platform::MainMenuLoader::loadFile(platform::resourcesDirectory() / "MainMenu.json", "Pellora",
                                                       platform::ActionRouter::shared());
  ASSERT_NE(menu, nullptr);
  std::shared_ptr<platform::MenuItem> next, previous;
  std::shared_ptr<platform::Menu> holder;
  for (const auto& top : menu->items()) {
    if (top->submenu() == nullptr) continue;
    for (const auto& item : top->submenu()->items()) {
      if (item->title() == "Next Pin") next = item, holder = top->submenu();
      if (item->title() == "Previous Pin") previous = item;
    }
  }
  ASSERT_NE(next, nullptr);
  ASSERT_NE(previous, nullptr);

  holder->menuWillOpen();
  EXPECT_FALSE(next->isEnabled());
  EXPECT_FALSE(previous->isEnabled());
  screen.setPins({testing::pinAt("Pin 1", 48.8606, 2.3376), testing::pinAt("Pin 2", 45.764, 4.8357),
                  testing::pinAt("Pin 3", 43.7102, 7.262)});
  holder->menuWillOpen();
  EXPECT_TRUE(next->isEnabled());
  EXPECT_TRUE(previous->isEnabled());

  // Choosing one moves the current pin; on the items tab the map stays as it is and hidden.
  const platform::CoordinateRegion before = content.mapView->region();
  next->performAction();
  EXPECT_EQ(screen.model->currentPinIndex->value(), 1);
  EXPECT_EQ(content.mapView->region().center.latitude, before.center.latitude);
  screen.layOut();
  EXPECT_EQ(screen.shownWall(), content.filePreviewWall.get());
  // With the map shown it is centred on the pin, closely, and the tab stays.
  screen.showSegment(1);
  previous->performAction();
  EXPECT_EQ(screen.model->currentPinIndex->value(), 0);
  EXPECT_NEAR(content.mapView->centerCoordinate().latitude, 48.8606, 1e-6);
  EXPECT_NEAR(content.mapView->centerCoordinate().longitude, 2.3376, 1e-6);
  EXPECT_LE(content.mapView->region().span.latitudeDelta, 0.011);
  screen.layOut();
  EXPECT_EQ(screen.shownWall(), content.mapWall.get());

  screen.setPins({});
  holder->menuWillOpen();
  EXPECT_FALSE(next->isEnabled());
  EXPECT_FALSE(previous->isEnabled());
}

// Reload three times in a row while the files are still being read, with them selected: each
// rescan lists new nodes of the files while the reads of the earlier ones wait. Once the files are
// read, the rows and the info pane show their values.
TEST_F(MainWindow_, AfterReloadsDuringTheReadsTheRowsAndTheInfoPaneShowTheValuesRead) {
  testing::TempDir photos;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
    std::filesystem::copy_file(std::string(PELLORA_TEST_FIXTURES) + "/location_complete.jpg", photos / name);
  }
  platform::UserDefaults::standard().set(SourceListData::storageKey,
                                         platform::DefaultsValue(std::vector<std::string>{photos.path().string()}));
  MainWindowFixture screen;
  MainContentViewController& content = screen.content();
  screen.model->infoPaneCategory->setValue(static_cast<std::int64_t>(DescriptiveTagSpace::IPTC));
  testing::QueueHold hold;  // every read waits until the three reloads are done
  const auto engine = OutputEngine::make();
  engine->setPreviewTableUpdater(content.previewTableUpdater());
  engine->startListening(screen.model);
  PreviewTableViewController& table = *content.previewTableViewController;
  const auto listed = [&] { return table.previewTableViewDataSource->nodes(); };
  ASSERT_TRUE(screen.main->runUntil([&] { return listed().size() == 3; }, 60));
  screen.showSegment(0);
  table.tableView->selectRowIndexes({0, 1, 2}, false);
  ASSERT_EQ(screen.model->selectedNodes->value().size(), 3u);

  for (int reload = 0; reload < 3; ++reload) {
    const auto before = listed();
    // As the program's Reload does.
    SourceListData sources;
    const auto previous = sources.value();
    MetadataStorage::shared().clear();
    platform::UserDefaults::standard().set(SourceListData::storageKey, platform::DefaultsValue::List{});
    sources.add(previous, true);
    ASSERT_TRUE(screen.main->runUntil([&] { return listed().size() == 3 && listed()[0] != before[0]; }, 60));
    screen.layOut();
  }
  EXPECT_EQ(screen.model->selectedNodes->value(), listed()) << "the selection holds the nodes listed now";

  hold.release();
  testing::waitForQueuedReads();
  const auto cityCells = [&] {
    std::vector<std::string> cities;
    for (int row = 0; row < 3; ++row) {
      const auto* cell = dynamic_cast<DualLinePreviewTableCellView*>(table.tableView->viewAtColumn(3, row));
      cities.push_back(cell != nullptr ? cell->nameString : "no cell");
    }
    return cities;
  };
  const auto infoPaneTexts = [&] {
    std::vector<std::string> texts;
    platform::TableView& pane = *content.infoPaneController->tableView;
    for (int row = 0; row < pane.numberOfRows(); ++row) {
      if (const auto* cell = dynamic_cast<InfoPaneTableCellView*>(pane.viewAtColumn(1, row))) {
        texts.push_back(cell->nameLabel->stringValue());
      }
    }
    return texts;
  };
  const auto infoPaneShowsSydney = [&] {
    const auto texts = infoPaneTexts();
    return std::find(texts.begin(), texts.end(), "Sydney") != texts.end();
  };
  EXPECT_TRUE(screen.main->runUntil(
      [&] {
        screen.layOut();
        return cityCells() == std::vector<std::string>(3, "Sydney") && infoPaneShowsSydney();
      },
      30))
      << ::testing::PrintToString(cityCells()) << " " << ::testing::PrintToString(infoPaneTexts());
}

TEST_F(MainWindow_, TheAddButtonAddsWhatTheOpenPanelChoseInItsOrderAndClearEmptiesTheSources) {
  const auto folder = std::filesystem::temp_directory_path() / ("pellora-add-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "d1");
  for (const char* name : {"f1.jpg", "f2.jpg"}) std::ofstream(folder / name) << "x";
  const std::vector<std::string> chosen{(folder / "f1.jpg").string(), (folder / "d1").string(),
                                        (folder / "f2.jpg").string()};
  auto panel = std::make_shared<platform::RecordingOpenPanelPresenter>();
  platform::OpenPanel::installPresenter(panel);
  platform::UserDefaults::standard().set(SourceListData::storageKey, platform::DefaultsValue::List{});

  MainWindowFixture screen;
  MainContentViewController& content = screen.content();
  panel->setAnswer(std::nullopt);
  content.addButton->performClick();
  ASSERT_EQ(panel->shown().size(), 1u);
  EXPECT_EQ(panel->shown()[0], (platform::OpenPanelOptions{true, true, true, "Add"}));
  EXPECT_TRUE(SourceListData().value().empty());

  panel->setAnswer(chosen);
  content.addButton->performClick();
  EXPECT_EQ(panel->shown().size(), 2u);
  EXPECT_EQ(SourceListData().value(), chosen);

  content.clearButton->performClick();
  EXPECT_TRUE(SourceListData().value().empty());

  platform::OpenPanel::installPresenter(nullptr);
  std::filesystem::remove_all(folder);
}

TEST_F(MainWindow_, TheStatusLineFollowsTheEnginesWithOneTimerWhileShown) {
  OutputEngineViewModel scanning;
  scanning.activeStage = OutputOperationTypeEnum::scanning;
  scanning.currentItemProcessing = 250;
  MainWindowFixture screen({1400, 900}, {}, [scanning] { return scanning; });
  MainContentViewController& content = screen.content();
  EXPECT_EQ(screen.statusLineAsMade, "Waiting...");
  ASSERT_NE(content.windowUITimer, nullptr);
  const std::string expected = "250 items scanned... (0 items | 0 selected | 0 metadata items). ";
  EXPECT_TRUE(screen.main->runUntil([&] { return content.statusLine->stringValue() == expected; }, 10));

  const auto first = content.windowUITimer->timer;
  screen.window().orderOut();
  EXPECT_EQ(content.windowUITimer, nullptr);
  EXPECT_FALSE(first->isValid());
  screen.window().makeKeyAndOrderFront();
  ASSERT_NE(content.windowUITimer, nullptr);
  const auto second = content.windowUITimer->timer;
  EXPECT_TRUE(second->isValid());
  // Appearing again while shown replaces the timer: still one.
  content.viewDidAppear();
  EXPECT_FALSE(second->isValid());
  EXPECT_TRUE(content.windowUITimer->timer->isValid());
}

// Nothing changes: the line rests, with no timer. A value stored in the metadata store, or a new
// selection, wakes it, and it shows the change before it rests again.
TEST_F(MainWindow_, TheStatusLineRestsWhileNothingChangesAndWakesForAChange) {
  const std::string path = "/status-line-rest/a.jpg";
  MainWindowFixture screen({1400, 900}, {}, [] {
    OutputEngineViewModel ready;
    ready.currentNumberOfMetadataItems = MetadataStorage::shared().itemCounter();
    return ready;
  });
  MainContentViewController& content = screen.content();
  const auto rests = [&] { return screen.main->runUntil([&] { return content.windowUITimer == nullptr; }, 10); };
  const auto shows = [&](const std::string& text) {
    return screen.main->runUntil([&] { return content.statusLine->stringValue().find(text) != std::string::npos; }, 10);
  };
  ASSERT_TRUE(rests());
  EXPECT_TRUE(content.statusLine->stringValue().starts_with("Ready. ")) << content.statusLine->stringValue();

  MetadataStorage::shared().storeString(path, MetadataSource::basicInformation, "City", "Lyon");
  EXPECT_TRUE(shows("| " + std::to_string(MetadataStorage::shared().itemCounter()) + " metadata items)"))
      << content.statusLine->stringValue();
  ASSERT_TRUE(rests());

  screen.model->selectedNodes->setValue({FileNode::make("a.jpg", path, "")});
  EXPECT_TRUE(shows("| 1 selected |")) << content.statusLine->stringValue();
  EXPECT_TRUE(rests());
  MetadataStorage::shared().removeAllValues(path);
}

TEST_F(MainWindow_, TheTagListRowTakesNoSpaceUntilAskedFor) {
  MainWindowFixture screen;
  MainContentViewController& content = screen.content();
  screen.showSegment(0);
  const double stack = content.overviewStackView->frame().height();
  EXPECT_TRUE(content.tagListRow->isHidden());
  EXPECT_EQ(content.tabRow->frame().height(), stack);

  screen.model->showTagTableView->setValue(true);
  screen.layOut();
  EXPECT_FALSE(content.tagListRow->isHiddenOrHasHiddenAncestor());
  EXPECT_EQ(content.tagListRow->frame().height(), 200);
  EXPECT_EQ(content.tabRow->frame().height(), stack - 200 - 2);
  const View& tagList = *content.tagListTableViewController->view();
  EXPECT_EQ(tagList.superview(), content.tagListRow.get());
  EXPECT_EQ(tagList.frame().width(), 400);

  screen.model->showTagTableView->setValue(false);
  screen.layOut();
  EXPECT_EQ(content.tabRow->frame().height(), stack);
}

TEST_F(MainWindow_, TheWindowIsAtLeast900By600) {
  MainWindowFixture screen;
  const platform::Size least = screen.window().contentMinSize();
  EXPECT_EQ(least.width, 900);
  EXPECT_EQ(least.height, 600);
}

}  // namespace pellora
