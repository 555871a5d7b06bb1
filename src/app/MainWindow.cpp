/*
 * Builds and serves the single main window. The parameterless factory gathers the application
 * delegate's model, engines and editors into services. The other factory builds the window around
 * a MainContentViewController made from those services, registers the window with the action
 * router through a weak link, and shows it. Menu actions then arrive through respondsToAction,
 * validateAction and performAction, with pin stepping going to the data model and then recentring
 * the map.
 */
#include "app/MainWindow.h"

#include "app/AppDelegate.h"
#include "app/QuindleSplitView.h"
#include "filelist/OutputEngine.h"
#include "location/DataModel.h"
#include "location/DirectTagWriter.h"
#include "location/WriteEngine.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/Application.h"
#include "platform/ui/SplitView.h"

namespace pellora {

MainWindow::MainWindow() : window_(platform::Size{1100, 700}) {}

// Clears the router's link so it no longer reaches this window.
MainWindow::~MainWindow() { platform::ActionRouter::shared().setWindowLink({}); }

std::shared_ptr<MainWindow> MainWindow::makeMainWindow() {
  AppDelegate& delegate = AppDelegate::shared();
  MainContentViewController::Services services;
  services.dataModel = delegate.dataModel;
  // The reads run on the status line's own queue: they may wait for the engines, never the window.
  services.readOutputProgress = [engine = std::weak_ptr<OutputEngine>(delegate.outputEngine)] {
    const auto strong = engine.lock();
    // Once the output engine is gone, the status line gets an empty view model.
    return strong != nullptr ? strong->createOutputEngineViewModel() : OutputEngineViewModel{};
  };
  // The engine's batch, or else the editors' direct writes.
  services.readWriteProgress = [engine = std::weak_ptr<WriteEngine>(delegate.writeEngine())] {
    const auto strong = engine.lock();
    const WriteEngineViewModel queued = strong != nullptr ? strong->createViewModel() : WriteEngineViewModel{};
    // Only an active batch is shown; an idle or missing engine falls back to the direct writer's
    // progress.
    return queued.isActive ? queued : DirectTagWriter::progress();
  };
  services.macOSVersion = delegate.macOSVersion.get();
  services.gpsCoordinateComponent = delegate.gpsCoordinateComponent;
  services.sublocationComponent = delegate.sublocationComponent;
  services.cityComponent = delegate.cityComponent;
  services.regionComponent = delegate.regionComponent;
  services.countryComponent = delegate.countryComponent;
  return makeMainWindow(std::move(services));
}

std::shared_ptr<MainWindow> MainWindow::makeMainWindow(MainContentViewController::Services services) {
  // Built with new because the constructor is private, which make_shared cannot reach.
  std::shared_ptr<MainWindow> made(new MainWindow());
  made->dataModel = services.dataModel;
  platform::Window& window = made->window_;
  window.setTitle(platform::localized("Pellora", "window title"));
  window.setTitleVisible(false);
  window.setTitlebarAppearsTransparent(true);
  window.setFullSizeContentView(true);
  made->mainContentViewController = NiblessViewController::make<MainContentViewController>(std::move(services));
  window.setContentViewController(made->mainContentViewController);
  // The link holds the window weakly and yields null once the window is gone.
  platform::ActionRouter::shared().setWindowLink([weak = std::weak_ptr<MainWindow>(made)]() -> platform::ActionResponder* {
    return weak.lock().get();
  });
  platform::Application::shared().showMainMenu(window);
  window.makeKeyAndOrderFront();
  // Checked before the autosave name is set, so only a window with no saved frame is centred.
  if (!platform::Window::hasSavedFrame(frameAutosaveName)) window.center();
  window.setFrameAutosaveName(frameAutosaveName);
  return made;
}

std::optional<MainWindow::InfoPaneState> MainWindow::infoPaneState() const {
  // Gives none unless the controller, its split view and its info pane all exist and the pane has
  // been restored; otherwise gives whether the pane is collapsed and its current frame height.
  const auto& content = mainContentViewController;
  if (content == nullptr || content->splitView == nullptr || content->infoPaneView == nullptr ||
      !content->isInfoPaneRestored()) {
    return std::nullopt;
  }
  return InfoPaneState{content->splitView->isSubviewCollapsed(*content->infoPaneView),
                       content->infoPaneView->frame().height()};
}

// Steps the model's pin selection, then centres the map on the new current pin.
void MainWindow::selectNextPin() {
  dataModel->selectNextPin();
  mainContentViewController->centerMapOnCurrentPin(false);
}

void MainWindow::selectPreviousPin() {
  dataModel->selectPreviousPin();
  mainContentViewController->centerMapOnCurrentPin(false);
}

bool MainWindow::respondsToAction(const std::string& selector) const {
  return selector == "performClose:" || selector == "performMiniaturize:" || selector == "performZoom:" ||
         selector == "selectNextPin:" || selector == "selectPreviousPin:";
}

bool MainWindow::validateAction(const std::string& selector) {
  // Pin stepping is enabled only while the model reports pins; every other selector is enabled.
  if (selector == "selectNextPin:" || selector == "selectPreviousPin:") return dataModel->hasPins->value();
  return true;
}

void MainWindow::performAction(const std::string& selector) {
  platform::Application& application = platform::Application::shared();
  if (selector == "selectNextPin:") {
    selectNextPin();
  } else if (selector == "selectPreviousPin:") {
    selectPreviousPin();
  } else if (selector == "performClose:") {
    // The program's one window: closing it is closing the last one.
    window_.orderOut();
    application.lastWindowClosed();
  } else if (platform::ApplicationBackend* backend = platform::Application::backend()) {
    selector == "performMiniaturize:" ? backend->miniaturize(window_) : backend->zoom(window_);
  }
}

}  // namespace pellora
