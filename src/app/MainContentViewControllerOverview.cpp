// The overview half of the main content: the tab row, the five tab walls, the bottom bar, and
// moving the map and the split view into the wall of the tab shown.
#include <algorithm>

#include "app/MacOSVersion.h"
#include "app/MainContentViewController.h"
#include "views/map/MapDelegate.h"
#include "views/map/MapOverlay.h"
#include "views/map/MapPlaceLabels.h"
#include "views/map/PlaceSearchController.h"
#include "views/map/MapWallControls.h"
#include "app/QuindleSplitView.h"
#include "app/QuindleSplitViewDelegate.h"
#include "filelist/SourceListData.h"
#include "location/DataModel.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/core/MainQueue.h"
#include "platform/core/UserDefaults.h"
#include "platform/map/MapView.h"
#include "platform/ui/ProgressIndicator.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SymbolImages.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextLabel.h"
#include "toolkit/bricks/ControlBricks.h"
#include "toolkit/bricks/FragmentStackView.h"
#include "toolkit/bricks/FragmentWall.h"
#include "toolkit/bricks/PelloraKit.h"
#include "toolkit/bricks/PopUpBricks.h"
#include "toolkit/bricks/SingleLineLabel.h"
#include "toolkit/bricks/StandardLabel.h"
#include "toolkit/bricks/TabWall.h"
#include "views/infopane/InfoPaneController.h"
#include "views/tables/MinimalPreviewTableViewController.h"
#include "views/tables/TagListTableViewController.h"

namespace pellora {
namespace {
using platform::LayoutConstraint;
using platform::LayoutConstraintPtr;
using platform::View;

// Space kept under the stack for the add and clear buttons and the status line; the stack's bottom
// sits this far above the overview wall's bottom unless the status line needs more.
constexpr double bottomBarHeight = 38;
// Gap between the status line and the wall's bottom, and between the status line and the stack
// above it.
constexpr double statusLineMargin = 3;
// Offset of the segmented control from the tab row's top.
constexpr double tabControlTop = 6;
// The tab wall starts this far below the tab row's top, which leaves the band from 6 down to 35
// for the segmented control.
constexpr double tabWallTop = 35;

// Pins all four edges of the view to the wall's edges and returns the constraints inactive, so
// callers can keep them and deactivate them on the next move.
std::vector<LayoutConstraintPtr> fill(View& view, View& wall) {
  return {view.leftAnchor().constraintEqualTo(wall.leftAnchor()), view.rightAnchor().constraintEqualTo(wall.rightAnchor()),
          view.topAnchor().constraintEqualTo(wall.topAnchor()), view.bottomAnchor().constraintEqualTo(wall.bottomAnchor())};
}

// Builds a borderless, title-less push button that shows only its image and runs the action on
// click; it is left for the caller to add and constrain.
std::shared_ptr<PushButtonBrick> imageButton(platform::ImagePtr image, std::function<void()> action) {
  auto button = std::make_shared<PushButtonBrick>(std::optional<std::string>{}, std::move(action));
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  button->setBordered(false);
  button->setButtonType(platform::ButtonType::momentaryChange);
  button->setImagePosition(platform::ImagePosition::imageOnly);
  button->setImage(std::move(image));
  return button;
}
}  // namespace

// The stack's subviews are the tag-list row and then the tab row, so the tag list appears above
// the tabs; the bottom bar and the tab wall are built after the stack because their constraints
// refer to it.
void MainContentViewController::buildOverviewPanel() {
  overviewStackView = std::make_shared<FragmentStackView>();
  overviewStackView->setOrientation(platform::Orientation::vertical);
  overviewStackView->setAlignment(platform::LayoutAttribute::left);
  overviewStackView->setSpacing(2);
  overviewStackView->setEdgeInsets({0, 0, 0, 0});
  overviewStackView->setDistribution(platform::StackViewDistribution::fill);
  overviewStackView->setTranslatesAutoresizingMaskIntoConstraints(false);
  overviewWall->addSubview(overviewStackView);
  LayoutConstraint::activate({
      overviewStackView->leftAnchor().constraintEqualTo(overviewWall->leftAnchor()),
      overviewStackView->rightAnchor().constraintEqualTo(overviewWall->rightAnchor()),
      overviewStackView->topAnchor().constraintEqualTo(overviewWall->topAnchor(), 2),
  });
  // The bar's height, unless the status line needs more; never less.
  overviewStackView->bottomAnchor()
      .constraintLessThanOrEqualTo(overviewWall->bottomAnchor(), -bottomBarHeight)
      ->setActive(true);
  // Worked case: with a one-line status line, this defaultHigh constraint holds and the stack ends
  // 38 above the bottom; a status line of three lines, 45 high, needs 45 + 3 + 3 = 51, so its
  // required top constraint wins and the stack ends higher.
  const LayoutConstraintPtr barHeight =
      overviewStackView->bottomAnchor().constraintEqualTo(overviewWall->bottomAnchor(), -bottomBarHeight);
  barHeight->setPriority(platform::layoutPriority::defaultHigh);
  barHeight->setActive(true);

  // The tag-list row, shown only while asked for.
  tagListRow = std::make_shared<FragmentWall>();
  tagListRow->setBackgroundColor(platform::Color::systemPurpleColor());
  tagListRow->setTranslatesAutoresizingMaskIntoConstraints(false);
  overviewStackView->addArrangedSubview(tagListRow);
  // The table controller's view is placed at a fixed width of 400 inside the row, inset by the
  // row's inherited margins.
  tagListTableViewController = NiblessViewController::make<TagListTableViewController>();
  const std::shared_ptr<View> tagList = tagListTableViewController->view()->shared_from_this();
  tagList->setTranslatesAutoresizingMaskIntoConstraints(false);
  tagListRow->addSubview(tagList);
  const double rowHorizontal = tagListRow->factory()->inheritedHorizontalInset();
  const double rowVertical = tagListRow->factory()->inheritedVerticalInset();
  LayoutConstraint::activate({tagList->leftAnchor().constraintEqualTo(tagListRow->leftAnchor(), rowHorizontal),
                              tagList->topAnchor().constraintEqualTo(tagListRow->topAnchor(), rowVertical),
                              tagList->bottomAnchor().constraintEqualTo(tagListRow->bottomAnchor(), -rowVertical),
                              tagList->widthAnchor().constraintEqualToConstant(400)});
  // The listener holds the controller weakly, so a change arriving after the controller is gone
  // does nothing; mustHold keeps the row in the stack, while notVisible lets the stack drop it.
  model().showTagTableView->addHotListener([weak = weak_from_this()](const bool& shown) {
    const auto self = weak.lock();
    if (self == nullptr) return;
    self->overviewStackView->setVisibilityPriority(
        shown ? platform::stackViewVisibilityPriority::mustHold : platform::stackViewVisibilityPriority::notVisible,
        *self->tagListRow);
  });

  // Must follow the tag-list row, both for the order in the stack and because the row's fixed
  // height below is only satisfiable once the tab row is there.
  buildTabRow();
  // Sized once the tab row takes up the rest of the stack: alone in it, the row would have to
  // fill the whole stack, against its fixed height.
  LayoutConstraint::activate({tagListRow->heightAnchor().constraintEqualToConstant(200),
                              tagListRow->widthAnchor().constraintEqualTo(overviewStackView->widthAnchor())});
  buildBottomBar();

  // The tab wall lives inside the tab row, so it stretches with the row while the tab control
  // keeps the band above it.
  overviewTabWall = std::make_shared<TabWall>();
  overviewTabWall->setTranslatesAutoresizingMaskIntoConstraints(false);
  tabRow->addSubview(overviewTabWall);
  LayoutConstraint::activate({
      overviewTabWall->leftAnchor().constraintEqualTo(tabRow->leftAnchor(), 1),
      overviewTabWall->rightAnchor().constraintEqualTo(tabRow->rightAnchor()),
      overviewTabWall->bottomAnchor().constraintEqualTo(tabRow->bottomAnchor()),
      overviewTabWall->topAnchor().constraintEqualTo(tabRow->topAnchor(), tabWallTop),
  });
  // One wall per tab; showTab picks among these five walls, and the builders below fill them, so
  // they must exist before those calls.
  waitPreviewWall = overviewTabWall->createNewWall();
  filePreviewWall = overviewTabWall->createNewWall();
  mapWall = overviewTabWall->createNewWall();
  combinedWall = overviewTabWall->createNewWall();
  combinedHorizontalWall = overviewTabWall->createNewWall();

  // Order matters: buildNarrowTable reuses the data source and selection callback of the table
  // made in buildItemsWall, and both builders expect their walls to exist already.
  buildWaitWall();
  buildItemsWall();
  buildNarrowTable();
  buildMapGroup();

  // Each change of the model's tab index moves the shared views and switches the wall via showTab.
  model().previewTabIndex->addHotListener([weak = weak_from_this()](const std::int64_t& tab) {
    if (const auto self = weak.lock()) self->showTab(tab);
  });
}

// The tab row fills the stack's width and takes the leftover height: a vertical hugging priority
// of 1 lets it stretch further than any other arranged view.
void MainContentViewController::buildTabRow() {
  tabRow = std::make_shared<FragmentWall>();
  tabRow->setContentHuggingPriority(platform::layoutPriority::defaultHigh, platform::Orientation::horizontal);
  tabRow->setContentCompressionResistancePriority(platform::layoutPriority::defaultLow, platform::Orientation::horizontal);
  tabRow->setContentHuggingPriority(1, platform::Orientation::vertical);
  tabRow->setTranslatesAutoresizingMaskIntoConstraints(false);
  overviewStackView->addArrangedSubview(tabRow);
  tabRow->widthAnchor().constraintEqualTo(overviewStackView->widthAnchor())->setActive(true);

  // Four segments with localized titles; their indices are what selection writes into the model's
  // preview mode.
  tabControl = std::make_shared<SegmentedControlBrick>();
  const std::vector<std::string> titles{"Items", "Map", "Combined", "Horizontal"};
  tabControl->setSegmentCount(static_cast<int>(titles.size()));
  for (int segment = 0; segment < tabControl->segmentCount(); ++segment) {
    tabControl->setLabel(platform::localized(titles[static_cast<std::size_t>(segment)], "segmented control title"), segment);
  }
  const platform::ImagePtr images[] = {PelloraKit::imageOfTablePreviewIconMini(), PelloraKit::imageOfTextOutputIconMini(),
                                       platform::systemSymbolImage("rectangle.split.2x1", "Combined"),
                                       platform::systemSymbolImage("rectangle.split.1x2", "Horizontal")};
  // The first two images are drawn at their own size, the two system symbols are scaled down to
  // fit the segment.
  for (int segment = 0; segment < 4; ++segment) {
    tabControl->setImage(images[segment], segment);
    tabControl->setImageScaling(segment < 2 ? platform::ImageScaling::none : platform::ImageScaling::proportionallyDown,
                                segment);
  }
  tabControl->setAppearance(platform::AppearanceName::dark);
  // Selection and model are kept in step both ways: a click writes the model's preview mode, and
  // the listener below sets the selected segment from that value.
  tabControl->selectionChangedFunction = [weak = weak_from_this()](int segment) {
    if (const auto self = weak.lock()) self->model().previewMode->setValue(segment);
  };
  tabRow->addSubview(tabControl);
  LayoutConstraint::activate({tabControl->centerXAnchor().constraintEqualTo(tabRow->centerXAnchor()),
                              tabControl->topAnchor().constraintEqualTo(tabRow->topAnchor(), tabControlTop)});
  model().previewMode->addHotListener([weak = weak_from_this()](const std::int64_t& mode) {
    if (const auto self = weak.lock()) self->tabControl->setSelectedSegment(static_cast<int>(mode));
  });
}

// Needs the stack to exist, since the status line's top is bound to the stack's bottom.
void MainContentViewController::buildBottomBar() {
  const double horizontal = overviewWall->factory()->inheritedHorizontalInset();
  const double vertical = overviewWall->factory()->inheritedVerticalInset();
  // Add goes through the controller, held weakly so a click after its release is ignored.
  addButton = imageButton(platform::systemSymbolImage("add", "Add"), [weak = weak_from_this()] {
    if (const auto self = weak.lock()) self->addSource();
  });
  // Clear writes an empty list under the source list's storage key in the standard user defaults;
  // it needs no controller.
  clearButton = imageButton(platform::systemSymbolImage("xmark", "Clear"), [] {
    platform::UserDefaults::standard().set(SourceListData::storageKey, platform::DefaultsValue::List{});
  });
  // A small secondary-coloured label that wraps by word, so long messages grow in height rather
  // than width.
  statusLine = std::make_shared<platform::TextLabel>(platform::localized("Waiting...", "status line message"));
  statusLine->setFont(platform::Font::labelFont(platform::Font::systemFontSize(platform::ControlSize::small)));
  statusLine->setTextColor(platform::Color::secondaryLabelColor());
  statusLine->setLineBreakMode(platform::LineBreakMode::byWordWrapping);
  // Its width is the bar's; a long text takes more lines, never more width.
  statusLine->setContentCompressionResistancePriority(1, platform::Orientation::horizontal);
  statusLine->setContentHuggingPriority(1, platform::Orientation::horizontal);
  // Its lines keep their height against the bar's (which gives way).
  statusLine->setContentCompressionResistancePriority(platform::layoutPriority::defaultHigh + 50,
                                                      platform::Orientation::vertical);
  statusLine->setTranslatesAutoresizingMaskIntoConstraints(false);
  // All three sit directly in the overview wall, not in the stack, so the stack's layout never
  // moves them.
  for (const auto& view : {std::static_pointer_cast<View>(addButton), std::static_pointer_cast<View>(clearButton),
                           std::static_pointer_cast<View>(statusLine)}) {
    overviewWall->addSubview(view);
  }
  LayoutConstraint::activate({
      addButton->leftAnchor().constraintEqualTo(overviewWall->leftAnchor(), horizontal),
      addButton->bottomAnchor().constraintEqualTo(overviewWall->bottomAnchor(), -vertical),
      clearButton->leftAnchor().constraintEqualTo(addButton->rightAnchor(), horizontal),
      clearButton->bottomAnchor().constraintEqualTo(addButton->bottomAnchor()),
      statusLine->leftAnchor().constraintEqualTo(clearButton->rightAnchor(), horizontal),
      statusLine->rightAnchor().constraintEqualTo(overviewWall->rightAnchor(), -horizontal),
      // A text of more lines than the bar holds grows the bar upwards, above the window's edge.
      statusLine->bottomAnchor().constraintLessThanOrEqualTo(overviewWall->bottomAnchor(), -statusLineMargin),
      statusLine->topAnchor().constraintGreaterThanOrEqualTo(overviewStackView->bottomAnchor(), statusLineMargin),
  });
  // At low priority the status line is centred on the buttons only while it fits; a taller text
  // gives way to the bottom and top limits above.
  const LayoutConstraintPtr centred = statusLine->centerYAnchor().constraintEqualTo(clearButton->centerYAnchor());
  centred->setPriority(platform::layoutPriority::defaultLow);
  centred->setActive(true);
}

// A spinner and a label side by side in a container that takes its size from them, with the
// container centred in the wait wall.
void MainContentViewController::buildWaitWall() {
  const double horizontal = waitPreviewWall->factory()->inheritedHorizontalInset();
  const double vertical = waitPreviewWall->factory()->inheritedVerticalInset();
  // The container's size comes from the spinner's insets and the label's right edge, so centring
  // it centres the pair as a whole.
  auto centre = std::make_shared<Wall>();
  centre->setTranslatesAutoresizingMaskIntoConstraints(false);
  waitPreviewWall->addSubview(centre);
  waitSpinner = std::make_shared<platform::ProgressIndicator>();
  waitSpinner->setStyle(platform::ProgressIndicatorStyle::spinning);
  waitSpinner->setIndeterminate(true);
  waitSpinner->setTranslatesAutoresizingMaskIntoConstraints(false);
  auto label = standardLabel(platform::localized("Waiting...", "label"));
  centre->addSubview(waitSpinner);
  centre->addSubview(label);
  LayoutConstraint::activate({
      centre->centerXAnchor().constraintEqualTo(waitPreviewWall->centerXAnchor()),
      centre->centerYAnchor().constraintEqualTo(waitPreviewWall->centerYAnchor()),
      waitSpinner->leftAnchor().constraintEqualTo(centre->leftAnchor(), horizontal),
      waitSpinner->topAnchor().constraintEqualTo(centre->topAnchor(), vertical),
      waitSpinner->bottomAnchor().constraintEqualTo(centre->bottomAnchor(), -vertical),
      label->leftAnchor().constraintEqualTo(waitSpinner->rightAnchor(), horizontal),
      label->centerYAnchor().constraintEqualTo(waitSpinner->centerYAnchor()),
      label->rightAnchor().constraintEqualTo(centre->rightAnchor()),
  });
  // The spinner is started on every change of the waiting flag, whatever the new value.
  model().waitingForData->addHotListener([weak = weak_from_this()](const bool&) {
    if (const auto self = weak.lock()) self->waitSpinner->startAnimation();
  });
}

// The item table above, the info pane below; the split view starts in the items tab.
void MainContentViewController::buildItemsWall() {
  // The table reports selection changes it raised itself through this callback; the controller
  // keeps the flag in selectionChangedFromTable.
  previewTableViewController = NiblessViewController::make<PreviewTableViewController>(services.dataModel);
  previewTableViewController->setSelectionChangedFromTable = [weak = weak_from_this()](bool raised) {
    if (const auto self = weak.lock()) self->selectionChangedFromTable = raised;
  };
  previewTableScrollView = previewTableViewController->scrollView;
  // Both panes of the split view are positioned by frame rather than constraints; the frames given
  // here are only starting sizes.
  previewTableScrollView->setTranslatesAutoresizingMaskIntoConstraints(true);
  previewTableScrollView->setFrame(platform::Rect(0, 0, 500, 300));
  splitView = std::make_shared<QuindleSplitView>();
  splitView->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The delegate is owned here through a unique pointer, while the split view and delegate fields
  // hold raw pointers, so it must outlive the split view's use of it.
  splitViewDelegate = std::make_unique<QuindleSplitViewDelegate>();
  MacOSVersion& appearance = appearanceService();
  // The info pane is given a way to register dark-mode listeners with the appearance service,
  // captured by reference, without depending on that service directly.
  infoPaneController = NiblessViewController::make<InfoPaneController>(
      services.dataModel, [&appearance](std::weak_ptr<const void> owner, std::function<void(bool)> listener) {
        appearance.addDarkModeListener(std::move(owner), std::move(listener));
      });
  infoPaneView = infoPaneController->mainWall;
  infoPaneView->setTranslatesAutoresizingMaskIntoConstraints(true);
  // The info pane starts at the delegate's minimum height, and the table takes the rest.
  infoPaneView->setFrame(platform::Rect(0, 0, 500, splitViewDelegate->minimumHeightOfInfoPane));
  splitViewDelegate->infoPane = infoPaneView.get();
  splitViewDelegate->mainView = previewTableScrollView.get();
  splitViewDelegate->splitView = splitView.get();
  splitView->setDelegate(splitViewDelegate.get());
  splitView->addArrangedSubview(previewTableScrollView);
  splitView->addArrangedSubview(infoPaneView);
  // First placement: the split view has no superview yet, so it is added to the items wall and
  // pinned to fill it.
  moveSplitView(*filePreviewWall, false, [this] { return fill(*splitView, *filePreviewWall); });
}

// A narrow table on the right edge of the horizontal tab's wall; it shares the main table's data
// source and its selection callback, so both tables show the same items and report selection the
// same way.
void MainContentViewController::buildNarrowTable() {
  minimalPreviewTableViewController = NiblessViewController::make<MinimalPreviewTableViewController>(
      services.dataModel, platform::UserDefaults::standard(), previewTableViewController->previewTableViewDataSource);
  minimalPreviewTableViewController->setSelectionChangedFromTable = previewTableViewController->setSelectionChangedFromTable;
  minimalPreviewTableScrollView = minimalPreviewTableViewController->scrollView;
  minimalPreviewTableScrollView->setTranslatesAutoresizingMaskIntoConstraints(false);
  combinedHorizontalWall->addSubview(minimalPreviewTableScrollView);
  LayoutConstraint::activate({
      minimalPreviewTableScrollView->rightAnchor().constraintEqualTo(combinedHorizontalWall->rightAnchor()),
      minimalPreviewTableScrollView->topAnchor().constraintEqualTo(combinedHorizontalWall->topAnchor()),
      minimalPreviewTableScrollView->bottomAnchor().constraintEqualTo(combinedHorizontalWall->bottomAnchor()),
      minimalPreviewTableScrollView->widthAnchor().constraintEqualToConstant(narrowTableWidth),
  });
}

// The map is created once and then moved between walls; its overlay, controls, delegate and search
// controller follow it.
void MainContentViewController::buildMapGroup() {
  mapView = std::make_shared<platform::MapView>();
  mapView->setTranslatesAutoresizingMaskIntoConstraints(false);
  loadMapPlaceLabels(mapView);
  // The overlay's mode is the one the mode buttons set; the pointer mode to begin with.
  mapOverlay = std::make_shared<MapOverlay>(services.dataModel, this);
  // The overlay starts in the mode held by the existing mapOverlayMode; afterwards that member is
  // replaced by the overlay's own mode value, which the controls below then share.
  mapOverlay->setMode(mapOverlayMode->value());
  mapOverlayMode = mapOverlay->overlayMode;
  mapWallControls = std::make_unique<MapWallControls>(mapOverlayMode, *this);
  mapDelegate = MapDelegate::makeInstalled(mapView, services.dataModel, this);
  // The search controller is bound to the controls' search field and the map, so it needs both
  // made first.
  placeSearchController = std::make_unique<PlaceSearchController>(*mapWallControls->mapSearchField, *mapView);
  // The map has no superview yet, so this always adds it to the map wall and fills it.
  moveMapGroup(*mapWall, [this] { return fill(*mapView, *mapWall); });
}

// Tabs -------------------------------------------------------------------------------------------

void MainContentViewController::showTab(std::int64_t index) {
  // An index that names no tab is ignored.
  const auto tab = makePreviewTab(index);
  if (!tab) return;
  // The wait tab moves no views and switches at once, with no deferred layout or scrolling.
  if (*tab == PreviewTab::wait) {
    overviewTabWall->switchToWall(*waitPreviewWall);
    previousTabIndex = PreviewTab::wait;
    return;
  }
  // Views are moved synchronously, before the queued switch, so the target wall already holds them
  // when it is laid out.
  reparentViews(*tab);
  const std::shared_ptr<Wall> target = *tab == PreviewTab::items  ? filePreviewWall
                                       : *tab == PreviewTab::map  ? mapWall
                                       : *tab == PreviewTab::vertical ? combinedWall
                                                                      : combinedHorizontalWall;
  // The target wall is captured by shared pointer; the controller only weakly, so a queued switch
  // after its release is skipped.
  platform::MainQueue::async([weak = weak_from_this(), target, tab = *tab] {
    const auto self = weak.lock();
    if (self == nullptr) return;
    // Laid out once shown: a wall never shown before has no size to scroll a table in.
    self->overviewTabWall->switchToWall(*target);
    self->overviewTabWall->layoutSubtreeIfNeeded();
    target->layoutSubtreeIfNeeded();
    // The map tab has no table, so there is nothing to scroll to.
    if (tab != PreviewTab::map) self->scrollToFirstSelectedItemIfNeeded();
  });
  // Recorded at once, before the queued switch has run.
  previousTabIndex = *tab;
}

// Moves the map and the split view into the walls a tab needs; each move is skipped when a view is
// already there, so switching between tabs that share a layout costs nothing.
void MainContentViewController::reparentViews(PreviewTab tab) {
  const double inset = overviewWall->factory()->inheritedVerticalInset();
  switch (tab) {
    // The items tab takes the split view back and also returns the map to its own wall, so no
    // combined wall keeps it.
    case PreviewTab::items:
      moveSplitView(*filePreviewWall, false, [this] { return fill(*splitView, *filePreviewWall); });
      moveMapGroup(*mapWall, [this] { return fill(*mapView, *mapWall); });
      break;
    // Only the map moves; the split view stays where it was.
    case PreviewTab::map:
      moveMapGroup(*mapWall, [this] { return fill(*mapView, *mapWall); });
      break;
    case PreviewTab::vertical: {
      const bool mapMoved = moveMapGroup(*combinedWall, [this, inset] {
        // 0.6 of the width, but never so high that the split view below falls under its least;
        // where the wall is too low for both, the map keeps 0.4 of its height.
        auto proportional = mapView->heightAnchor().constraintEqualTo(combinedWall->widthAnchor(), 0.6, 0);
        proportional->setPriority(platform::layoutPriority::defaultHigh);
        // Worked case with a least split height of 200, an inset of 8 and a 1000 by 500 wall: the
        // 0.6 share asks for 600, this required-minus-one limit caps it at 292, which beats the
        // defaultHigh share; if the wall were only 250 high, the cap of 42 would yield to the
        // required lower bound on the map's share of the height.
        auto leavingSplitView = mapView->heightAnchor().constraintLessThanOrEqualTo(
            combinedWall->heightAnchor(), -(splitViewMinimumHeight + inset));
        leavingSplitView->setPriority(platform::layoutPriority::required - 1);
        return std::vector<LayoutConstraintPtr>{
            mapView->leftAnchor().constraintEqualTo(combinedWall->leftAnchor()),
            mapView->rightAnchor().constraintEqualTo(combinedWall->rightAnchor()),
            mapView->topAnchor().constraintEqualTo(combinedWall->topAnchor()), proportional, leavingSplitView,
            mapView->heightAnchor().constraintGreaterThanOrEqualTo(combinedWall->heightAnchor(), combinedMapLeastShare, 0)};
      });
      // Back in the wall with the map, the split view is tied to the map again even if it stayed.
      moveSplitView(*combinedWall, mapMoved, [this, inset] {
        // The split view's top is bound to the map's bottom, so this placement is rebuilt whenever
        // the map was just re-placed.
        return std::vector<LayoutConstraintPtr>{
            splitView->topAnchor().constraintEqualTo(mapView->bottomAnchor(), inset),
            splitView->leftAnchor().constraintEqualTo(combinedWall->leftAnchor()),
            splitView->rightAnchor().constraintEqualTo(combinedWall->rightAnchor()),
            splitView->bottomAnchor().constraintEqualTo(combinedWall->bottomAnchor())};
      });
      break;
    }
    case PreviewTab::combinedHorizontal:
      // With no narrow table there is nothing for the map's right edge to meet, so nothing moves.
      if (minimalPreviewTableScrollView == nullptr) break;
      moveMapGroup(*combinedHorizontalWall, [this] {
        return std::vector<LayoutConstraintPtr>{
            mapView->leftAnchor().constraintEqualTo(combinedHorizontalWall->leftAnchor()),
            mapView->topAnchor().constraintEqualTo(combinedHorizontalWall->topAnchor()),
            mapView->bottomAnchor().constraintEqualTo(combinedHorizontalWall->bottomAnchor()),
            mapView->rightAnchor().constraintEqualTo(minimalPreviewTableScrollView->leftAnchor())};
      });
      break;
    // Handled in showTab before this method is reached.
    case PreviewTab::wait:
      break;
  }
}

// The map, then its controls over it, in the new wall; nothing moves when it is there already.
bool MainContentViewController::moveMapGroup(Wall& wall,
                                             const std::function<std::vector<LayoutConstraintPtr>()>& placement) {
  // Returns whether the map moved; callers use it to rebuild placements that refer to the map.
  if (mapView->superview() == &wall) return false;
  // The old constraints are dropped before the view leaves, so none tie it to its previous wall.
  LayoutConstraint::deactivate(mapPlacement);
  mapView->removeFromSuperview();
  wall.addSubview(mapView);
  mapPlacement = placement();
  LayoutConstraint::activate(mapPlacement);
  // The overlay and then the controls are laid over the map after it is placed, so they sit above
  // it in the new wall.
  mapOverlay->layOver(mapView);
  mapWallControls->placeOver(*mapView);
  return true;
}

void MainContentViewController::moveSplitView(Wall& wall, bool placeAgain,
                                              const std::function<std::vector<LayoutConstraintPtr>()>& placement) {
  // placeAgain forces fresh constraints even when the split view stays in the same wall.
  if (splitView->superview() == &wall && !placeAgain) return;
  LayoutConstraint::deactivate(splitPlacement);
  // The view is only detached and added again when the wall changes; otherwise only its
  // constraints are replaced.
  if (splitView->superview() != &wall) {
    splitView->removeFromSuperview();
    wall.addSubview(splitView);
  }
  // The new constraints are kept so the next move can deactivate them.
  splitPlacement = placement();
  LayoutConstraint::activate(splitPlacement);
}

// Links the ten views into one key-view chain in the order listed: tables, info pane, parameters,
// map controls, tab control, then the two buttons.
void MainContentViewController::chainKeyViews() {
  // Each is a group for the key views inside it; what is hidden (another tab's) drops out.
  const std::vector<View*> order{previewTableScrollView.get(),
                                 minimalPreviewTableScrollView.get(),
                                 infoPaneView.get(),
                                 parameterWall.get(),
                                 mapWallControls->mapModeToolbarView.get(),
                                 mapWallControls->mapZoomToolbarView.get(),
                                 mapWallControls->mapSearchField.get(),
                                 tabControl.get(),
                                 addButton.get(),
                                 clearButton.get()};
  // Each view points to the next one; the last, the clear button, gets no next view here, so the
  // chain does not wrap.
  for (std::size_t index = 0; index + 1 < order.size(); ++index) order[index]->setNextKeyView(order[index + 1]);
}

}  // namespace pellora
