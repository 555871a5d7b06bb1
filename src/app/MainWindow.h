#pragma once
// The one main window: titled with the product's name, its frame kept under "mainWindow", the
// main menu as its menu bar, brought to the front when made. It takes the window's own menu
// actions; its content (the main content controller) is built here once it exists.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ActionResponder.h"
#include "platform/ui/Window.h"

namespace pellora {

class MainWindow : public platform::ActionResponder {
 public:
  static constexpr const char* frameAutosaveName = "mainWindow";

  // Makes the window, gives it the main menu and brings it to the front.
  static std::shared_ptr<MainWindow> makeMainWindow();
  ~MainWindow() override;

  platform::Window& window() { return window_; }

  // The info pane's state as the will-terminate callback saves it; none while the window has no
  // info pane.
  struct InfoPaneState {
    bool collapsed = false;
    double height = 0;
  };
  std::optional<InfoPaneState> infoPaneState() const { return std::nullopt; }

  // performClose:, performMiniaturize:, performZoom:.
  bool respondsToAction(const std::string& selector) const override;
  void performAction(const std::string& selector) override;

 private:
  MainWindow();
  platform::Window window_;
};

}  // namespace pellora
