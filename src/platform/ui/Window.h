#pragma once
// A window as the view tree sees it: a title and a content view whose frame the window manages,
// a first responder for keys, and the name under which its frame is kept between runs. A backend
// shows it (see WindowPeer) and reports size changes through setContentSize.
#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Event.h"

#include "platform/ui/Geometry.h"
#include "platform/ui/TrackingArea.h"

namespace pellora::platform {

class View;
class ViewController;
class WindowPeer;

class Window {
 public:
  explicit Window(Size contentSize = Size());
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  View* contentView() const { return contentView_.get(); }
  // The view fills the content area; its frame follows the window's size.
  void setContentView(std::shared_ptr<View> view);
  // The controller's view becomes the content view; the controller hears the window appear and
  // disappear.
  ViewController* contentViewController() const { return contentViewController_.get(); }
  void setContentViewController(std::shared_ptr<ViewController> controller);
  Size contentSize() const { return contentSize_; }
  void setContentSize(Size size);
  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  // Lays the content view's tree out.
  void layoutIfNeeded();
  // The smallest content size the content view's required constraints allow; the backend keeps the
  // window from being made smaller.
  Size contentMinSize();

  // Keys go to the first responder, which is a view of this window or none.
  View* firstResponder() const;
  // The current first responder resigns, then the view becomes first responder if it accepts;
  // null clears it. False when either refuses.
  bool makeFirstResponder(View* view);

  // Tab and Backtab: the next or previous view of the key-view loop becomes first responder. The
  // loop follows the views' next key views where set, else the shown views that can become key
  // views from top to bottom, left to right.
  void selectNextKeyView();
  void selectPreviousKeyView();
  std::vector<View*> keyViewLoop() const;
  // While the first responder changes by Tab (next) or Backtab (previous); none otherwise. The
  // backend gives the keyboard as Tab does, so a field reached this way selects its whole text.
  enum class KeyViewMove { none, next, previous };
  KeyViewMove keyViewMove() const { return keyViewMove_; }

  // Keys the first responder left alone: an enabled, shown button whose key equivalent matches
  // is clicked (Return: the default button, Escape: the cancel button). True when one was.
  bool performKeyEquivalent(const Event& event);

  // Pointer: the backend reports where it is (content coordinates, y up) or that it left; views
  // hear mouseEntered, mouseMoved and mouseExited for their tracking areas.
  void mouseMovedTo(Point locationInWindow, std::uint32_t modifierFlags = 0);
  void mouseExitedWindow();
  // The cursor of the deepest view under the point that sets one.
  std::optional<Cursor> cursorAt(Point locationInWindow) const;

  // The frame is saved under this name and put back when the window is shown ("mainWindow"); a
  // name set while the window shows puts back the frame saved under it at once.
  const std::string& frameAutosaveName() const { return frameAutosaveName_; }
  void setFrameAutosaveName(std::string name);
  // The user-defaults key a frame saved under the name is kept under, and whether one is.
  static std::string frameAutosaveKey(const std::string& name);
  static bool hasSavedFrame(const std::string& name);
  // Centres the window on its screen's free area, now or, before it is first shown, then.
  void center();
  bool centerRequested() const { return centerRequested_; }
  void clearCenterRequest() { centerRequested_ = false; }

  // The title bar's look: the title hidden (it still names the window to the desktop) and the
  // content reaching under a transparent title bar.
  bool titleVisible() const { return titleVisible_; }
  void setTitleVisible(bool visible);
  bool titlebarAppearsTransparent() const { return titlebarTransparent_; }
  void setTitlebarAppearsTransparent(bool transparent);
  bool fullSizeContentView() const { return fullSizeContent_; }
  void setFullSizeContentView(bool fullSize);

  // Shows the window in front of the others, through the installed backend.
  void makeKeyAndOrderFront();
  void orderOut();
  bool isVisible() const { return visible_; }

  void setPeer(WindowPeer* peer) { peer_ = peer; }
  WindowPeer* peer() const { return peer_; }

 private:
  void changed();

  std::shared_ptr<View> contentView_;
  std::shared_ptr<ViewController> contentViewController_;
  std::weak_ptr<View> firstResponder_;
  // The tracking areas the pointer is in: the view and the area's index.
  struct InsideArea {
    std::weak_ptr<View> view;
    std::size_t index;
  };
  std::vector<InsideArea> pointerInside_;
  Size contentSize_;
  std::string title_;
  std::string frameAutosaveName_;
  bool visible_ = false;
  bool centerRequested_ = false;
  bool titleVisible_ = true;
  bool titlebarTransparent_ = false;
  bool fullSizeContent_ = false;
  WindowPeer* peer_ = nullptr;
  KeyViewMove keyViewMove_ = KeyViewMove::none;
  Size contentMinSize_;
  std::uint64_t contentMinSizeAt_ = ~std::uint64_t{0};
  const void* contentMinSizeOf_ = nullptr;  // the engine it was measured in
};

}  // namespace pellora::platform
