/*
 * Builds and drives the main window's content. build() lays out the parameter and overview walls
 * and then, in a fixed order, the parameter column, the overview, the map wiring and the key-view
 * chain; half a second later it restores the info pane's divider. While the view is shown, a
 * repeating timer composes the status line from the progress reader's latest records. The timer
 * stops once the engines are idle and the text holds still, and the activity signal starts it
 * again. Map mode changes go through the mapOverlayMode variable, and selection work reads the
 * data model's variables.
 */
#include "app/MainContentViewController.h"

#include <cmath>

#include "app/EngineProgressReader.h"
#include "app/MacOSVersion.h"
#include "app/MainWallBackgrounds.h"
#include "views/map/MapDelegate.h"
#include "views/map/MapOverlay.h"
#include "views/map/PlaceSearchController.h"
#include "views/map/MapWallControls.h"
#include "views/map/MapWiring.h"
#include "views/map/PinnedLocationPanel.h"
#include "app/QuindleSplitView.h"
#include "app/QuindleSplitViewDelegate.h"
#include "app/SelectionStepping.h"
#include "app/SidebarListeners.h"
#include "app/StatusLineText.h"
#include "app/WindowMapWiringHost.h"
#include "filelist/SourceListData.h"
#include "location/DataModel.h"
#include "platform/core/ActivitySignal.h"
#include "platform/core/Date.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"
#include "platform/map/MapView.h"
#include "platform/ui/Application.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "platform/ui/TextLabel.h"
#include "toolkit/bricks/Wall.h"
#include "toolkit/variables/SmartTimerWrapper.h"
#include "views/editors/GPSCoordinateComponent.h"
#include "views/tables/MinimalPreviewTableViewController.h"

namespace pellora {
namespace {
using platform::Color;

// Wait before the stored info pane height is applied; restoreInfoPaneDivider then also waits for
// the split view's own layout.
constexpr double infoPaneRestoreDelay = 0.5;

// Null when there is no scroll view or when its document view is not a table view.
platform::TableView* tableIn(const std::shared_ptr<platform::ScrollView>& scrollView) {
  return scrollView != nullptr ? dynamic_cast<platform::TableView*>(scrollView->documentView()) : nullptr;
}
}  // namespace

// The map starts in the file selector mode, which is the one in which acceptsFileChoicesOnMap
// answers true.
MainContentViewController::MainContentViewController(Services services)
    : mapOverlayMode(std::make_shared<StraightReadWriteVariable<MapOverlayMode>>(MapOverlayMode::fileSelector)),
      services(std::move(services)) {
  // model() dereferences the data model without a check, so a missing one stops the program here
  // rather than later.
  if (this->services.dataModel == nullptr) platform::fatal("the main window has no data model");
  // Absent progress readers are replaced by ones that return default records, so the reader built
  // below always holds callable functions.
  if (!this->services.readOutputProgress) this->services.readOutputProgress = [] { return OutputEngineViewModel{}; };
  if (!this->services.readWriteProgress) this->services.readWriteProgress = [] { return WriteEngineViewModel{}; };
  progressReader =
      std::make_unique<EngineProgressReader>(this->services.readOutputProgress, this->services.readWriteProgress);
  // The line counts the selected files.
  model().selectedNodes->addColdListener([](const std::vector<std::shared_ptr<Node>>&) {
    platform::ActivitySignal::raise();
  });
  // And it tells of typed coordinates that moving on could not write.
  if (const auto& gps = this->services.gpsCoordinateComponent) {
    // A change in the note about unwritten coordinates wakes the resting status line in the same
    // way.
    gps->notWrittenNote->addColdListener([](const std::string&) { platform::ActivitySignal::raise(); });
  }
}

// The place search goes first because it holds the search field and the map.
MainContentViewController::~MainContentViewController() {
  placeSearchController.reset();
  // The timer is invalidated so no tick arrives for a half-destroyed controller.
  if (windowUITimer != nullptr && windowUITimer->timer != nullptr) windowUITimer->timer->invalidate();
  // The split view is shared and may outlive this object, while the delegate is owned here;
  // clearing it keeps the view from calling a destroyed delegate.
  if (splitView != nullptr) splitView->setDelegate(nullptr);
}

DataModel& MainContentViewController::model() const { return *services.dataModel; }

// Falls back to the shared instance when no service was handed in; that instance has no listeners
// of its own.
MacOSVersion& MainContentViewController::appearanceService() const {
  return services.macOSVersion != nullptr ? *services.macOSVersion : MacOSVersion::singleton();
}

// Empty before the item table's controller exists.
std::vector<std::shared_ptr<Node>> MainContentViewController::shownFiles() const {
  return previewTableViewController != nullptr ? previewTableViewController->previewTableViewDataSource->nodes()
                                               : std::vector<std::shared_ptr<Node>>{};
}

OutputEngine::PreviewTableUpdater MainContentViewController::previewTableUpdater() const {
  return PreviewTableViewController::previewTableUpdater(previewTableViewController, minimalPreviewTableViewController);
}

void MainContentViewController::build() {
  // The first frame is the parameter width plus the overview's least width by the least height:
  // 400 + 500 = 900 wide, 600 high.
  contentWall = std::make_shared<Wall>(platform::Rect(0, 0, parameterWidth + overviewMinimumWidth, minimumHeight));
  contentWall->setBackgroundColor(Color::windowBackgroundColor());
  setView(contentWall);

  parameterWall = std::make_shared<Wall>();
  parameterWall->setIdentifier("parameter wall");
  parameterWall->setTranslatesAutoresizingMaskIntoConstraints(false);
  contentWall->addSubview(parameterWall);
  // The width constraint is kept as a member so it can be changed later; the overview's least
  // width is kept for the same reason.
  parameterWallWidth = parameterWall->widthAnchor().constraintEqualToConstant(parameterWidth);
  platform::LayoutConstraint::activate({
      parameterWall->rightAnchor().constraintEqualTo(contentWall->rightAnchor()),
      parameterWall->topAnchor().constraintEqualTo(contentWall->topAnchor()),
      parameterWall->bottomAnchor().constraintEqualTo(contentWall->bottomAnchor()),
      parameterWallWidth,
      parameterWall->heightAnchor().constraintGreaterThanOrEqualToConstant(minimumHeight),
  });
  logoImage = platform::Image::named("Logo");
  // The logo is captured by value, so the drawing function keeps the image alive on its own.
  parameterWall->backgroundDrawingFunc = [logo = logoImage](const platform::Rect& bounds) {
    drawParameterWallBackground(bounds, logo.get());
  };

  overviewWall = std::make_shared<Wall>();
  overviewWall->setTranslatesAutoresizingMaskIntoConstraints(false);
  contentWall->addSubview(overviewWall);
  overviewLeastWidth = overviewWall->widthAnchor().constraintGreaterThanOrEqualToConstant(overviewMinimumWidth);
  platform::LayoutConstraint::activate({
      overviewWall->leftAnchor().constraintEqualTo(contentWall->leftAnchor()),
      overviewWall->topAnchor().constraintEqualTo(contentWall->topAnchor()),
      overviewWall->bottomAnchor().constraintEqualTo(contentWall->bottomAnchor()),
      overviewLeastWidth,
      overviewWall->rightAnchor().constraintEqualTo(parameterWall->leftAnchor()),
  });
  // The colour is read at draw time, so the dark mode listener only has to set it and mark the
  // wall for display.
  overviewWall->backgroundDrawingFunc = [this](const platform::Rect& bounds) {
    drawOverviewWallBackground(bounds, overviewBackgroundColor);
  };
  // The listener runs at once with the current appearance, so the colour is right before the first
  // draw. Its owner and its capture are both weak, so after the controller goes it is skipped or
  // returns. Dark gives gray 0.1; otherwise white.
  appearanceService().addDarkModeListener(weak_from_this(), [weak = weak_from_this()](bool dark) {
    const auto self = weak.lock();
    if (self == nullptr) return;
    self->overviewBackgroundColor = dark ? Color::gray(0.1) : Color::white();
    self->overviewWall->setNeedsDisplay(true);
  });

  // Order matters: setupMapListeners reads the pinned location panel built with the parameter
  // column, and chainKeyViews links views the earlier steps made.
  buildParameterStackView();
  buildOverviewPanel();
  setupMapListeners();
  chainKeyViews();

  // Only a weak reference is captured, so a controller destroyed within the delay restores
  // nothing.
  platform::MainQueue::asyncAfter(infoPaneRestoreDelay, [weak = weak_from_this()] {
    if (const auto self = weak.lock()) self->restoreInfoPaneDivider();
  });
}

// The map follows the model's pins and the file selection; the pinned panel's pin buttons follow
// the pins.
void MainContentViewController::setupMapListeners() {
  // The host is owned here and MapWiring gets only a raw pointer, so the host must outlive the
  // wiring's use of it.
  mapWiringHost = std::make_unique<WindowMapWiringHost>(*this);
  // Without the pinned panel the buttons stay empty.
  MapWiring::PinButtons pinButtons;
  if (pinnedLocationPanel != nullptr) {
    pinButtons = {pinnedLocationPanel->prevPinButton, pinnedLocationPanel->nextPinButton,
                  pinnedLocationPanel->centerPinButton, pinnedLocationPanel->deleteCurrentPinButton};
  }
  // The wiring shares the data model with this controller.
  mapWiring = std::make_shared<MapWiring>(services.dataModel, mapDelegate, mapWiringHost.get(), pinButtons);
  mapWiring->setupMapListeners();
}

// Status line ------------------------------------------------------------------------------------

// The line is polled ten times a second while anything it shows may change, and rests (no timer)
// once the engines are idle and the text stays the same; the engines, the metadata store and the
// selection wake it through the activity signal.
void MainContentViewController::viewDidAppear() {
  statusLineShown = true;
  // The signal starts the timer only while the line is shown and no timer runs, so signals during
  // polling do not reset it.
  platform::ActivitySignal::setListener([weak = weak_from_this()] {
    if (const auto self = weak.lock(); self != nullptr && self->statusLineShown && self->windowUITimer == nullptr) {
      self->startStatusLineTimer();
    }
  });
  // Polling starts at once, without waiting for a signal.
  startStatusLineTimer();
}

void MainContentViewController::viewDidDisappear() {
  statusLineShown = false;
  stopStatusLineTimer();
  // The rest state is cleared, so resting after the next appearance starts from fresh ticks.
  statusLineRest.reset();
}

void MainContentViewController::startStatusLineTimer() {
  // Any running timer is stopped first so that only one repeats, and the rest state is cleared so
  // that resting needs new evidence.
  stopStatusLineTimer();
  statusLineRest.reset();
  // Repeats every 0.1 s; each tick holds the controller only weakly.
  windowUITimer = SmartTimerWrapper::wrapTimer(0.1, true, [weak = weak_from_this()](platform::RepeatingTimer&) {
    if (const auto self = weak.lock()) self->statusLineTick();
  });
}

void MainContentViewController::stopStatusLineTimer() {
  if (windowUITimer != nullptr && windowUITimer->timer != nullptr) windowUITimer->timer->invalidate();
  windowUITimer = nullptr;
}

void MainContentViewController::statusLineTick() {
  // A missing status line reads as an empty string.
  const std::string before = statusLine != nullptr ? statusLine->stringValue() : std::string();
  updateStatusLine();
  // latest(), not request(): the read was already requested while the line was composed just
  // above.
  const EngineProgressReader::Progress& progress = progressReader->latest();
  // Idle means the output engine's stage is ready and no write is active.
  const bool idle = progress.output.activeStage == OutputOperationTypeEnum::ready && !progress.write.isActive;
  const bool unchanged = statusLine == nullptr || statusLine->stringValue() == before;
  // StatusLineRest gets the idle-and-unchanged verdict together with the count of completed reads.
  // When it allows rest, the timer stops until the activity signal restarts it.
  if (statusLineRest.mayRest(idle && unchanged, progressReader->completedReads())) stopStatusLineTimer();
}

std::string MainContentViewController::composeStatusLine() {
  const auto seconds = static_cast<std::int64_t>(std::floor(platform::Date::now().timeIntervalSinceReferenceDate));
  // The seconds are brought into 0 to 3 even when negative: for -5, -5 % 4 is -1, plus 4 is 3, and
  // 3 % 4 is 3.
  const int phase = static_cast<int>(((seconds % 4) + 4) % 4);
  // The text is built from records received before this call, so it trails the engines by one
  // read.
  const EngineProgressReader::Progress& progress = progressReader->request();
  const platform::Application& application = platform::Application::shared();
  // Awaiting the termination reply takes precedence over waiting for an earlier program; neither
  // gives running.
  const ProgramPhase programPhase = application.isAwaitingTerminationReply()   ? ProgramPhase::finishingWritesToQuit
                                    : application.isWaitingForEarlierProgram() ? ProgramPhase::waitingForEarlierProgram
                                                                                : ProgramPhase::running;
  // Without a GPS component the note is empty.
  const std::string note = services.gpsCoordinateComponent ? services.gpsCoordinateComponent->notWrittenNote->value() : "";
  return composeStatusLineText(progress.output, progress.write,
                               static_cast<std::int64_t>(model().selectedNodes->value().size()), phase, programPhase,
                               note);
}

void MainContentViewController::updateStatusLine() {
  if (statusLine != nullptr) statusLine->setStringValue(composeStatusLine());
}

// Sources ----------------------------------------------------------------------------------------

void MainContentViewController::addSource() {
  platform::OpenPanel panel;
  panel.setCanChooseFiles(true);
  panel.setCanChooseDirectories(true);
  panel.setAllowsMultipleSelection(true);
  panel.setPrompt(platform::localized("Add", "dialog button"));
  // Anything but OK, such as a cancel, adds nothing.
  if (panel.runModal() != platform::ModalResponse::ok) return;
  std::vector<std::string> paths;
  // The chosen URLs are turned into file system paths before they are handed to the source list.
  for (const auto& url : panel.urls()) paths.push_back(url.path());
  SourceListData().add(paths, true);
}

// Selection --------------------------------------------------------------------------------------

platform::TableView* MainContentViewController::previewTableView() const { return tableIn(previewTableScrollView); }

platform::TableView* MainContentViewController::minimalPreviewTableView() const {
  return tableIn(minimalPreviewTableScrollView);
}

void MainContentViewController::selectItem(bool forwards) {
  platform::TableView* table = previewTableView();
  // Nothing happens without a table or when it has no rows.
  if (table == nullptr || table->numberOfRows() == 0) return;
  // The rows come from the files shown, the row count, the table's current selection, the model's
  // selection, the stepper mode and the direction.
  table->selectRowIndexes(rowsForStep(shownFiles(), table->numberOfRows(), table->selectedRowIndexes(),
                                      model().selectedNodes->value(), model().stepperMode->value(), forwards),
                          false);
}

// The tables follow the model's selection by themselves; this shows it again, as it stands.
void MainContentViewController::selectRowsAccordingToCurrentSelectionVariables() {
  // One copy of the selection is shown in both tables, so they agree.
  const auto selection = model().selectedNodes->value();
  if (previewTableViewController != nullptr) previewTableViewController->showSelection(selection);
  if (minimalPreviewTableViewController != nullptr) minimalPreviewTableViewController->showSelection(selection);
}

void MainContentViewController::scrollToFirstSelectedItemIfNeeded() {
  // After the combined horizontal tab the narrow table is the one on view; otherwise, including
  // when no tab was recorded, it is the item table.
  platform::TableView* table =
      previousTabIndex == PreviewTab::combinedHorizontal ? minimalPreviewTableView() : previewTableView();
  if (table == nullptr || table->selectedRowIndexes().empty()) return;
  // What the change of selection moved in the window (the info pane, the status line) is placed
  // first: scrolled before, the row could end up below a table that then grew shorter.
  if (platform::Window* window = table->window()) window->layoutIfNeeded();
  // Scrolls to the first of the selected row indexes.
  table->scrollRowToVisible(*table->selectedRowIndexes().begin());
}

// Info pane --------------------------------------------------------------------------------------

void MainContentViewController::restoreInfoPaneDivider() {
  // Runs once; the divider is placed only after the split view has a laid-out height.
  if (splitView == nullptr || infoPaneRestored) return;
  splitView->whenLaidOut([weak = weak_from_this()] {
    const auto self = weak.lock();
    // Checked again because a second call could queue its own block before the first one runs.
    if (self == nullptr || self->infoPaneRestored) return;
    self->infoPaneRestored = true;
    const double height = self->splitView->frame().height();
    if (self->model().infoPaneIsCollapsed->value()) {
      // A divider at the full height leaves the info pane no room, which collapses it.
      self->splitView->setPositionOfDivider(height, 0);
    } else {
      // The stored height, raised to the pane's least height when smaller. For example, with a
      // height of 700, a thickness of 1 and a pane of 250, the divider goes to 449.
      const double pane = std::max(self->model().infoPaneHeight->value(), self->splitViewDelegate->minimumHeightOfInfoPane);
      self->splitView->setPositionOfDivider(height - self->splitView->dividerThickness() - pane, 0);
    }
  });
}

void MainContentViewController::toggleInfoPane() {
  if (splitView == nullptr || infoPaneView == nullptr) return;
  const double height = splitView->frame().height();
  const double thickness = splitView->dividerThickness();
  // A collapsed pane reopens at its least height; an open one collapses when the divider goes to
  // the bottom.
  if (splitView->isSubviewCollapsed(*infoPaneView)) {
    splitView->setPositionOfDivider(height - thickness - splitViewDelegate->minimumHeightOfInfoPane, 0);
  } else {
    splitView->setPositionOfDivider(height - thickness, 0);
  }
}

// Map --------------------------------------------------------------------------------------------

bool MainContentViewController::acceptsFileChoicesOnMap() const {
  // Only the pointer mode lets the map choose files.
  return mapOverlayMode->value() == MapOverlayMode::fileSelector;
}

void MainContentViewController::addPinUsingCurrentFlagWorkflow(platform::LocationCoordinate2D coordinate,
                                                                bool switchToMapIfItems) {
  // The listeners exist once the content is built.
  if (sidebarListeners != nullptr) sidebarListeners->addPinUsingCurrentFlagWorkflow(coordinate, switchToMapIfItems);
}

// Each mode switch only sets the shared variable; whatever listens to it changes the map's
// behaviour.
void MainContentViewController::switchToPointerMode() { mapOverlayMode->setValue(MapOverlayMode::fileSelector); }
void MainContentViewController::switchToRubberBandMode() { mapOverlayMode->setValue(MapOverlayMode::areaFileSelector); }
void MainContentViewController::switchToDropPinMode() { mapOverlayMode->setValue(MapOverlayMode::addPin); }
void MainContentViewController::switchToSelectPinMode() { mapOverlayMode->setValue(MapOverlayMode::selectPin); }
void MainContentViewController::switchToDeletePinMode() { mapOverlayMode->setValue(MapOverlayMode::deletePin); }
// Zooming needs the wiring that setupMapListeners makes during build.
void MainContentViewController::zoomOut() { mapWiring->zoomOut(); }
void MainContentViewController::zoomIn() { mapWiring->zoomIn(); }

void MainContentViewController::centerMapOnCurrentPin(bool switchToMapIfNeeded) {
  // Does nothing before the map wiring exists.
  if (mapWiring != nullptr) mapWiring->centerMapOnCurrentPin(switchToMapIfNeeded);
}

}  // namespace pellora
