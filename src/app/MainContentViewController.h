#pragma once
// The main window's content, built in code once: the parameter column on the right and the
// overview on the left (the tab row, five tab walls, the add and clear buttons and the status
// line). One map and one split view (item table above, info pane below) serve every tab and are
// moved into the wall of the tab shown. It also keeps the status line's timer, steps the
// selection through the item tables and runs the open panel that adds sources.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "views/map/MapOverlayMode.h"
#include "views/map/MapOverlayHost.h"
#include "views/map/MapWallActions.h"
#include "app/QuindleSplitViewDelegate.h"
#include "app/StatusLineRest.h"
#include "filelist/OutputEngine.h"
#include "filelist/OutputEngineViewModel.h"
#include "location/PendingWrite.h"
#include "location/PreviewTab.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutConstraint.h"
#include "toolkit/bricks/NiblessViewController.h"
#include "toolkit/variables/StraightReadWriteVariable.h"

namespace pellora {

namespace platform {
class MapView;
class ProgressIndicator;
class ScrollView;
class SplitView;
class TextLabel;
class TableView;
}  // namespace platform

namespace views {
class ImagePreviewView;
}

class Assembly;
class DataModel;
class EngineProgressReader;
class GPSCoordinateComponent;
class IPTCLocationComponent;
class FragmentStackView;
class FragmentWall;
class InfoPaneController;
class MacOSVersion;
class MapDelegate;
class MapOverlay;
class MapWallControls;
class MapWiring;
class MapWiringHost;
class MinimalPreviewTableViewController;
class Node;
class ParameterScrollView;
class PinnedLocationPanel;
class PreviewTableViewController;
class PlaceSearchController;
class PushButtonBrick;
class QuindleSplitView;
class QuindleSplitViewDelegate;
class SegmentedControlBrick;
class SidebarListeners;
class SingleLineLabel;
class SmartTimerWrapper;
class TabWall;
class TagListTableViewController;
class Wall;

class MainContentViewController : public NiblessViewController,
                                  public MapOverlayHost,
                                  public MapWallActions,
                                  public std::enable_shared_from_this<MainContentViewController> {
 public:
  // What the content works with; the window hands in the application delegate's.
  struct Services {
    std::shared_ptr<DataModel> dataModel;
    // The engines' progress for the status line (read off the main thread).
    std::function<OutputEngineViewModel()> readOutputProgress;
    std::function<WriteEngineViewModel()> readWriteProgress;
    // The appearance service the backgrounds follow; none: the shared one.
    MacOSVersion* macOSVersion = nullptr;
    // The location editors the parameter column shows; an absent one is left out.
    std::shared_ptr<GPSCoordinateComponent> gpsCoordinateComponent;
    std::shared_ptr<IPTCLocationComponent> sublocationComponent, cityComponent, regionComponent, countryComponent;
  };

  explicit MainContentViewController(Services services);
  ~MainContentViewController() override;

  void build() override;
  void viewDidAppear() override;
  void viewDidDisappear() override;

  // The open panel that adds files and folders to the sources.
  void addSource();

  // Selection stepping through the item tables.
  void selectItem(bool forwards);
  void selectRowsAccordingToCurrentSelectionVariables() override;
  void scrollToFirstSelectedItemIfNeeded();

  // The info pane: open (at its smallest height) when collapsed, else collapsed.
  void toggleInfoPane();
  // True once the divider stands where the stored height put it; until then the info pane's
  // size is the first layout's, not the user's.
  bool isInfoPaneRestored() const { return infoPaneRestored; }
  // Centres the map on the current pin, showing the map's tab first when asked and needed.
  void centerMapOnCurrentPin(bool switchToMapIfNeeded);

  // MapSelectionHost.
  bool acceptsFileChoicesOnMap() const override;
  // MapOverlayHost: the coordinate becomes the pinned one, and a pin once its place is known.
  void addPinUsingCurrentFlagWorkflow(platform::LocationCoordinate2D coordinate, bool switchToMapIfItems) override;
  // MapWallActions.
  void switchToPointerMode() override;
  void switchToRubberBandMode() override;
  void switchToDropPinMode() override;
  void switchToSelectPinMode() override;
  void switchToDeletePinMode() override;
  void zoomOut() override;
  void zoomIn() override;

  // The engine's hand-off that fills both item tables.
  OutputEngine::PreviewTableUpdater previewTableUpdater() const;
  // The item tables' table views, when they exist.
  platform::TableView* previewTableView() const;
  platform::TableView* minimalPreviewTableView() const;
  // The status line's text now, composed from the progress records received last.
  std::string composeStatusLine();
  // One tick of the status line's polling, which stops once the line may rest.
  void statusLineTick();
  void startStatusLineTimer();
  void stopStatusLineTimer();

  static constexpr double parameterWidth = 400;
  static constexpr double overviewMinimumWidth = 500;
  static constexpr double minimumHeight = 600;
  static constexpr double narrowTableWidth = 280;
  // The split view's smallest useful height: the info pane's least, the divider, and the table's
  // least (its header and four rows).
  static constexpr double splitViewMinimumHeight = 200 + 1 + QuindleSplitViewDelegate::minimumHeightOfTable;
  // The Combined tab's map takes at least this share of the tab's height.
  static constexpr double combinedMapLeastShare = 0.4;

  std::shared_ptr<SmartTimerWrapper> windowUITimer;
  bool statusLineShown = false;
  StatusLineRest statusLineRest;
  std::optional<PreviewTab> previousTabIndex;
  std::shared_ptr<platform::MapView> mapView;
  std::shared_ptr<StraightReadWriteVariable<MapOverlayMode>> mapOverlayMode;
  std::unique_ptr<MapWallControls> mapWallControls;
  std::shared_ptr<MapDelegate> mapDelegate;
  // Ties the map to the model's selection and pins; centres and zooms it.
  std::unique_ptr<MapWiringHost> mapWiringHost;
  std::shared_ptr<MapWiring> mapWiring;
  // Over the map: the pointer modes' overlay; the search field's place search (goes first, as it
  // holds the field and the map).
  std::shared_ptr<MapOverlay> mapOverlay;
  std::unique_ptr<PlaceSearchController> placeSearchController;
  std::shared_ptr<SidebarListeners> sidebarListeners;
  // The parameter column: the scrolling stack of fragments above the fixed pinned-location panel.
  std::shared_ptr<FragmentStackView> parameterStackView, bottomParameterStackView;
  std::shared_ptr<ParameterScrollView> parameterScrollView;
  std::shared_ptr<views::ImagePreviewView> imagePreviewView;
  std::shared_ptr<FragmentWall> pinnedGpsLocationFragment;
  std::shared_ptr<PinnedLocationPanel> pinnedLocationPanel;
  platform::Color borderColor = platform::Color::darkGrayColor();
  double separatorHeight = 15;
  double fragmentLeftInset = 17;
  double fragmentTitleTopInset = 16;
  double fragmentTopInset = 48;
  double fragmentRightInset = -17;
  double fragmentBottomInset = -1;
  std::shared_ptr<Wall> contentWall, parameterWall, overviewWall;
  std::shared_ptr<TabWall> overviewTabWall;
  std::shared_ptr<Wall> mapWall, filePreviewWall, waitPreviewWall, combinedWall, combinedHorizontalWall;
  std::shared_ptr<FragmentStackView> overviewStackView;
  std::shared_ptr<FragmentWall> tagListRow, tabRow;
  std::shared_ptr<TagListTableViewController> tagListTableViewController;
  std::shared_ptr<SegmentedControlBrick> tabControl;
  std::shared_ptr<platform::ProgressIndicator> waitSpinner;
  // The item table's and the narrow table's scroll views, and the info pane's view.
  std::shared_ptr<platform::ScrollView> previewTableScrollView, minimalPreviewTableScrollView;
  std::shared_ptr<platform::View> infoPaneView;
  std::shared_ptr<PreviewTableViewController> previewTableViewController;
  std::shared_ptr<MinimalPreviewTableViewController> minimalPreviewTableViewController;
  std::shared_ptr<InfoPaneController> infoPaneController;
  bool selectionChangedFromTable = false;
  std::shared_ptr<PushButtonBrick> addButton, clearButton;
  // Wraps when the window is too narrow for its text: a note with its reason and the counts.
  std::shared_ptr<platform::TextLabel> statusLine;
  platform::ImagePtr logoImage;
  std::shared_ptr<QuindleSplitView> splitView;
  std::unique_ptr<QuindleSplitViewDelegate> splitViewDelegate;

 private:
  void buildParameterStackView();
  void appendParameterFragment(FragmentStackView& stack, const std::shared_ptr<Assembly>& assembly,
                               bool activateAfterAppending);
  std::shared_ptr<Assembly> buildItemNavigationFragment();
  std::shared_ptr<Assembly> buildPreviewFragment();
  void setupSidebarListeners();
  void buildOverviewPanel();
  // Tab's order through the window: the item table, the info pane, the parameter column, the map's
  // controls and its search field, then the tabs and the add and clear buttons.
  void chainKeyViews();
  void setupMapListeners();
  void buildTabRow();
  void buildBottomBar();
  void buildWaitWall();
  void buildItemsWall();
  void buildNarrowTable();
  void buildMapGroup();
  void showTab(std::int64_t tab);
  void reparentViews(PreviewTab tab);
  // Each moves its views into the wall unless they are there; true when the map moved.
  bool moveMapGroup(Wall& wall, const std::function<std::vector<platform::LayoutConstraintPtr>()>& placement);
  void moveSplitView(Wall& wall, bool placeAgain,
                     const std::function<std::vector<platform::LayoutConstraintPtr>()>& placement);
  void restoreInfoPaneDivider();
  void updateStatusLine();
  DataModel& model() const;
  std::vector<std::shared_ptr<Node>> shownFiles() const;
  MacOSVersion& appearanceService() const;

  Services services;
  std::unique_ptr<EngineProgressReader> progressReader;
  platform::Color overviewBackgroundColor = platform::Color::white();
  std::vector<platform::LayoutConstraintPtr> mapPlacement, splitPlacement;
  // The parameter column's width and the overview's least: while the column scrolls, the column is
  // wider by its scroller's width, taken from the overview, so the scroller lies beside the
  // fragments, never over them.
  platform::LayoutConstraintPtr parameterWallWidth, overviewLeastWidth;
  bool infoPaneRestored = false;
  // The parameter column's built fragments, kept for their bindings.
  std::vector<std::shared_ptr<Assembly>> parameterAssemblies;
};

}  // namespace pellora
