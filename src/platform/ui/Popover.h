#pragma once
// A view tree shown in a small window of its own beside a rectangle of a view. Transient: a click
// anywhere outside it or Escape closes it. Semitransient: a click outside it and outside the view
// it points at closes it; typing into that view does not. Applicationally defined: only its owner
// closes it. A popover that does not activate never takes the keyboard focus, so the user keeps
// typing in the window beneath (a list of proposals under a search field). The owner hears of
// every close, after the popover is gone. A backend shows it (see PopoverPeer); without one the
// popover keeps its state only, which is what tests look at.
#include <functional>
#include <memory>

#include "platform/ui/Event.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/PopoverPlacement.h"
#include "platform/ui/Window.h"

namespace pellora::platform {

class Popover;
class View;
class ViewController;

enum class PopoverBehavior { applicationDefined = 0, transient = 1, semitransient = 2 };

class PopoverDelegate {
 public:
  virtual ~PopoverDelegate() = default;
  virtual void popoverDidClose(Popover&) {}
};

// The backend's side: puts the host window on screen at the placement, and takes it away.
class PopoverPeer {
 public:
  virtual ~PopoverPeer() = default;
  virtual void show(Popover& popover) = 0;
  virtual void close(Popover& popover) = 0;
};

class PopoverBackend {
 public:
  virtual ~PopoverBackend() = default;
  virtual std::unique_ptr<PopoverPeer> makePeer(Popover& popover) = 0;
  // Null until a backend is installed.
  static PopoverBackend* installed();
  static void install(std::shared_ptr<PopoverBackend> backend);
};

class Popover {
 public:
  Popover();
  ~Popover();
  Popover(const Popover&) = delete;
  Popover& operator=(const Popover&) = delete;

  // The content: a controller's view, or a view; it fills the popover.
  const std::shared_ptr<ViewController>& contentViewController() const { return contentViewController_; }
  void setContentViewController(std::shared_ptr<ViewController> controller);
  View* contentView() const { return host_.contentView(); }
  void setContentView(std::shared_ptr<View> view);
  // Unset (zero), the content's fitting size.
  Size contentSize() const;
  void setContentSize(Size size);

  PopoverBehavior behavior() const { return behavior_; }
  void setBehavior(PopoverBehavior behavior) { behavior_ = behavior; }
  bool animates() const { return animates_; }
  void setAnimates(bool animates) { animates_ = animates; }
  // Whether showing it takes the keyboard focus (true by default).
  bool activates() const { return activates_; }
  void setActivates(bool activates) { activates_ = activates; }
  PopoverDelegate* delegate() const { return delegate_; }
  void setDelegate(PopoverDelegate* delegate) { delegate_ = delegate; }

  // Shows it beside the rectangle (in the view's coordinates) at the preferred edge; shown already,
  // it moves there.
  void show(const Rect& rect, View& view, RectEdge preferredEdge);
  void close();
  bool isShown() const { return shown_; }

  // Where it points, while shown.
  View* positioningView() const { return positioningView_.lock().get(); }
  Rect positioningRect() const { return positioningRect_; }
  RectEdge preferredEdge() const { return preferredEdge_; }
  // The host window of the content, which the backend shows.
  Window& hostWindow() { return host_; }

  // From the backend: a press somewhere on screen outside the popover, which is `onPositioningView`
  // when it fell on the view the popover points at. Closes it when its behaviour says so; true then.
  bool mouseDownOutside(bool onPositioningView);
  // A key the popover's content left alone: Escape closes all but an application-defined popover.
  bool keyDown(const Event& event);

 private:
  Window host_;
  std::shared_ptr<ViewController> contentViewController_;
  std::unique_ptr<PopoverPeer> peer_;
  std::weak_ptr<View> positioningView_;
  Rect positioningRect_;
  RectEdge preferredEdge_ = RectEdge::maxY;
  Size contentSize_;
  PopoverBehavior behavior_ = PopoverBehavior::applicationDefined;
  PopoverDelegate* delegate_ = nullptr;
  bool animates_ = true;
  bool activates_ = true;
  bool shown_ = false;
};

}  // namespace pellora::platform
