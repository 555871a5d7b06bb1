#pragma once
// The one main window: titled with the product's name (the title itself hidden), its frame kept
// under "mainWindow" and centred on the first launch, the main menu as its menu bar, brought to
// the front when made. Its content is the main content controller. It takes the window's own
// menu actions and the pin stepping, which it enables only while there are pins.
#include <memory>
#include <optional>
#include <string>

#include "app/MainContentViewController.h"
#include "platform/ui/ActionResponder.h"
#include "platform/ui/Window.h"

namespace pellora {

class MainWindow : public platform::ActionResponder {
 public:
  static constexpr const char* frameAutosaveName = "mainWindow";

  // Makes the window over the application delegate's model and engines, gives it the main menu
  // and brings it to the front.
  static std::shared_ptr<MainWindow> makeMainWindow();
  // The same over the given services.
  static std::shared_ptr<MainWindow> makeMainWindow(MainContentViewController::Services services);
  ~MainWindow() override;

  platform::Window& window() { return window_; }
  std::shared_ptr<MainContentViewController> mainContentViewController;

  // The info pane's state as the will-terminate callback saves it; none while the window has no
  // info pane or its divider has not been restored yet (the stored state then still holds).
  struct InfoPaneState {
    bool collapsed = false;
    double height = 0;
  };
  std::optional<InfoPaneState> infoPaneState() const;

  // performClose:, performMiniaturize:, performZoom:, selectNextPin:, selectPreviousPin:.
  bool respondsToAction(const std::string& selector) const override;
  void performAction(const std::string& selector) override;
  bool validateAction(const std::string& selector) override;

  void selectNextPin();
  void selectPreviousPin();

 private:
  MainWindow();
  platform::Window window_;
  std::shared_ptr<DataModel> dataModel;
};

}  // namespace pellora
