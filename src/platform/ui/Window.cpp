/*
 * Keeps a window's content view sized to its content size and tells the peer, when one is
 * attached, about visible changes through changed(). The backend is held in one static slot and
 * gives a window its peer on first show. Showing and hiding run the controller's appear and
 * disappear hooks only when visibility actually flips. Centre requests made before showing are
 * stored for the backend to act on. The minimum content size is cached per layout engine and
 * generation.
 */
#include "platform/ui/Window.h"

#include "platform/core/UserDefaults.h"

#include "platform/ui/LayoutEngine.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WindowPeer.h"

namespace pellora::platform {

namespace {
std::shared_ptr<WindowBackend>& installedBackend() {
  static std::shared_ptr<WindowBackend> backend;
  return backend;
}
}  // namespace

WindowBackend* WindowBackend::installed() { return installedBackend().get(); }

void WindowBackend::install(std::shared_ptr<WindowBackend> backend) { installedBackend() = std::move(backend); }

// Every window starts with an empty content view, so contentView() is non-null until null is set
// explicitly.
Window::Window(Size contentSize) : contentSize_(contentSize) { setContentView(std::make_shared<View>()); }

Window::~Window() {
  if (peer_ != nullptr) peer_->windowDestroyed(*this);
  if (contentView_ != nullptr) contentView_->window_ = nullptr;
}

void Window::setContentView(std::shared_ptr<View> view) {
  if (contentView_ != nullptr) contentView_->window_ = nullptr;
  contentView_ = std::move(view);
  if (contentView_ != nullptr) {
    // A content view is a tree root: it leaves any superview and fills the content area, e.g. size
    // 800×600 gives frame (0,0,800,600).
    contentView_->removeFromSuperview();
    contentView_->window_ = this;
    contentView_->setTranslatesAutoresizingMaskIntoConstraints(true);
    contentView_->setFrame(Rect(Point(), contentSize_));
  }
  changed();
}

void Window::setContentViewController(std::shared_ptr<ViewController> controller) {
  contentViewController_ = std::move(controller);
  if (contentViewController_ == nullptr) return;
  // viewPointer loads the view on first use; when the controller makes none, an empty view stands
  // in. A null controller leaves the content view as it was.
  std::shared_ptr<View> view = contentViewController_->viewPointer();
  setContentView(view != nullptr ? view : std::make_shared<View>());
}

void Window::setContentSize(Size size) {
  // Unlike the other setters, this does not call changed(): the backend reports sizes through
  // here.
  contentSize_ = size;
  if (contentView_ != nullptr) contentView_->setFrame(Rect(Point(), size));
}

void Window::setTitle(std::string title) {
  title_ = std::move(title);
  changed();
}

void Window::setFrameAutosaveName(std::string name) {
  // An unchanged name returns early, so the peer is not asked to restore the frame again.
  if (frameAutosaveName_ == name) return;
  frameAutosaveName_ = std::move(name);
  if (peer_ != nullptr) peer_->frameAutosaveNameChanged(*this);
}

// For example, "mainWindow" gives "NSWindow Frame mainWindow".
std::string Window::frameAutosaveKey(const std::string& name) { return "NSWindow Frame " + name; }

bool Window::hasSavedFrame(const std::string& name) {
  return !name.empty() && UserDefaults::standard().object(frameAutosaveKey(name)).has_value();
}

void Window::center() {
  // Only a shown window with a peer centres now; otherwise the flag waits until the backend reads
  // and clears it.
  if (peer_ != nullptr && visible_) return peer_->center(*this);
  centerRequested_ = true;
}

void Window::setTitleVisible(bool visible) {
  titleVisible_ = visible;
  changed();
}

void Window::setTitlebarAppearsTransparent(bool transparent) {
  titlebarTransparent_ = transparent;
  changed();
}

void Window::setFullSizeContentView(bool fullSize) {
  fullSizeContent_ = fullSize;
  changed();
}

void Window::layoutIfNeeded() {
  if (contentView_ != nullptr) contentView_->layoutSubtreeIfNeeded();
}

Size Window::contentMinSize() {
  if (contentView_ == nullptr) return Size();
  LayoutEngine& engine = LayoutEngine::of(*contentView_);
  // Remeasures when the engine's generation moved or the content view now lives in another engine;
  // the all-ones start and null engine force the first measurement.
  if (engine.generation() != contentMinSizeAt_ || &engine != contentMinSizeOf_) {
    contentMinSize_ = engine.fittingSize(*contentView_, true);
    contentMinSizeAt_ = engine.generation();
    contentMinSizeOf_ = &engine;
  }
  return contentMinSize_;
}

View* Window::firstResponder() const {
  View* view = firstResponder_.lock().get();
  // A destroyed view, or one moved to another window, is reported as none.
  return view != nullptr && view->window() == this ? view : nullptr;
}

bool Window::makeFirstResponder(View* view) {
  View* current = firstResponder();
  if (current == view) return true;
  // The resigning view is still the first responder while it is asked (it may refuse); the new
  // one is already recorded while it is told, so that asking the window there gets it right.
  if (current != nullptr && !current->resignFirstResponder()) return false;
  firstResponder_.reset();
  // Clearing counts as success. A view of another window, or one that won't accept, leaves no
  // first responder and returns false after the old one has already resigned.
  bool accepted = view == nullptr;
  if (view != nullptr && view->window() == this && view->acceptsFirstResponder()) {
    firstResponder_ = view->weak_from_this();
    accepted = view->becomeFirstResponder();
    if (!accepted) firstResponder_.reset();
  }
  // The peer is told even when the new view refused.
  changed();
  return accepted;
}

void Window::makeKeyAndOrderFront() {
  if (peer_ == nullptr) {
    // Without an installed backend the window still becomes visible and its hooks still run.
    if (WindowBackend* backend = WindowBackend::installed()) backend->attach(*this);
  }
  const bool appearing = !visible_;
  // The controller stays alive through its own hooks even if they replace it.
  const auto controller = contentViewController_;
  if (appearing && controller != nullptr) controller->viewWillAppear();
  visible_ = true;
  if (peer_ != nullptr) peer_->orderFront(*this);
  if (appearing && controller != nullptr) controller->viewDidAppear();
}

void Window::orderOut() {
  // Hiding a hidden window runs no hooks but still tells the peer.
  const bool disappearing = visible_;
  const auto controller = contentViewController_;
  if (disappearing && controller != nullptr) controller->viewWillDisappear();
  visible_ = false;
  if (peer_ != nullptr) peer_->orderOut(*this);
  if (disappearing && controller != nullptr) controller->viewDidDisappear();
}

void Window::changed() {
  if (peer_ != nullptr) peer_->windowChanged(*this);
}

}  // namespace pellora::platform
