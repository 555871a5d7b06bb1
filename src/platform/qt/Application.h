#pragma once
// The desktop application loop, backed by Qt.
#include <functional>

namespace pellora::platform {

// True when a window system is reachable (X11, Wayland, or a Qt platform chosen explicitly).
bool hasDisplay();

// Makes the Qt application, installs the platform (see installQtPlatform), calls `launched` from
// the event loop and runs it until the last window closes or terminateApplication is called.
// Returns the exit code.
int runApplication(int argc, char** argv, const std::function<void()>& launched);

// On an existing QApplication (the program's, or a test's): the main queue posts to its event loop,
// windows are shown through Qt, and shown windows are laid out before the loop waits.
void installQtPlatform();

// Lets go of every window and backend, before the application object goes away.
void uninstallQtPlatform();

// The graphics part of installQtPlatform: image decoding and rendering, the icon theme.
void installQtGraphics();

// Ends the event loop with the exit code.
void terminateApplication(int exitCode = 0);

}  // namespace pellora::platform
