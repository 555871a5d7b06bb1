#pragma once
// The shared application over Qt: the loop ends through QCoreApplication::exit, the main menu is
// a menu bar on the window's host, URLs open through the desktop's handlers, the beep is Qt's.
#include "platform/ui/Application.h"
#include "platform/ui/Workspace.h"

namespace pellora::platform {

class QtApplicationBackend : public ApplicationBackend {
 public:
  void exitEventLoop(int exitCode) override;
  void showMainMenu(Window& window, const std::shared_ptr<Menu>& menu) override;
  void miniaturize(Window& window) override;
  void zoom(Window& window) override;
  void arrangeInFront() override;
};

class QtWorkspaceBackend : public WorkspaceBackend {
 public:
  void openURL(const std::string& url) override;
  void beep() override;
};

// On an existing QApplication (the program's or a test's): installs both backends, hands quitting
// to the shared application (the last window closing, the session ending), reports activation,
// lets the first responder's focused control take the edit actions, and makes light and dark
// follow the desktop.
void installQtApplication();

}  // namespace pellora::platform
