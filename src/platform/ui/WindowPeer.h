#pragma once
// The backend's side of a window: shows it on screen and mirrors its title and content. A backend
// installs its WindowBackend once; windows ask it for a peer when they are first shown.
#include <memory>

namespace pellora::platform {

class Window;

class WindowPeer {
 public:
  virtual ~WindowPeer() = default;
  virtual void orderFront(Window&) {}
  virtual void orderOut(Window&) {}
  // Title, title bar, content view or first responder.
  virtual void windowChanged(Window&) {}
  // Centres the shown window on its screen's free area.
  virtual void center(Window&) {}
  // The autosave name changed: the frame saved under it, if any, is put back.
  virtual void frameAutosaveNameChanged(Window&) {}
  // Called while the window is being destroyed; the peer lets go of it.
  virtual void windowDestroyed(Window&) {}
};

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;
  // Makes the window's peer and sets it with Window::setPeer.
  virtual void attach(Window& window) = 0;

  // Null until a backend is installed (layout tests run without one).
  static WindowBackend* installed();
  static void install(std::shared_ptr<WindowBackend> backend);
};

}  // namespace pellora::platform
