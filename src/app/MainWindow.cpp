#include "app/MainWindow.h"

#include "platform/ui/ActionRouter.h"
#include "platform/ui/Application.h"

namespace pellora {

MainWindow::MainWindow() : window_(platform::Size{1100, 700}) {
  window_.setTitle("Pellora");
  window_.setFrameAutosaveName(frameAutosaveName);
}

MainWindow::~MainWindow() { platform::ActionRouter::shared().setWindowLink({}); }

std::shared_ptr<MainWindow> MainWindow::makeMainWindow() {
  std::shared_ptr<MainWindow> made(new MainWindow());
  platform::ActionRouter::shared().setWindowLink([weak = std::weak_ptr<MainWindow>(made)]() -> platform::ActionResponder* {
    return weak.lock().get();
  });
  platform::Application::shared().showMainMenu(made->window_);
  made->window_.makeKeyAndOrderFront();
  return made;
}

bool MainWindow::respondsToAction(const std::string& selector) const {
  return selector == "performClose:" || selector == "performMiniaturize:" || selector == "performZoom:";
}

void MainWindow::performAction(const std::string& selector) {
  platform::Application& application = platform::Application::shared();
  if (selector == "performClose:") {
    // The program's one window: closing it is closing the last one.
    window_.orderOut();
    application.lastWindowClosed();
  } else if (platform::ApplicationBackend* backend = platform::Application::backend()) {
    selector == "performMiniaturize:" ? backend->miniaturize(window_) : backend->zoom(window_);
  }
}

}  // namespace pellora
