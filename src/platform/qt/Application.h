#pragma once
// The desktop application loop, backed by Qt.
#include <string>

namespace pellora::platform {

// True when a window system is reachable (X11, Wayland, or a Qt platform chosen explicitly).
bool hasDisplay();

// Runs the event loop with one main window titled `title`; returns the exit code.
int runApplication(int argc, char** argv, const std::string& title);

}  // namespace pellora::platform
