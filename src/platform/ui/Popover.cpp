/*
 * Keeps a popover's state (content, size, where it points, shown or not) in a host window and
 * leaves the screen to a peer that the installed backend makes on first show. show records the
 * target, sizes and lays out the host, then asks the peer; close clears the shown flag, tells the
 * peer, drops the target view and tells the delegate last. The backend reports presses and keys
 * through mouseDownOutside and keyDown, which close by behaviour. Without a backend only the state
 * changes.
 */
#include "platform/ui/Popover.h"

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace pellora::platform {

namespace {
// A function-local static, so the slot exists the first time any caller reaches it.
std::shared_ptr<PopoverBackend>& backend() {
  static std::shared_ptr<PopoverBackend> installed;
  return installed;
}
}  // namespace

PopoverBackend* PopoverBackend::installed() { return backend().get(); }
void PopoverBackend::install(std::shared_ptr<PopoverBackend> installed) { backend() = std::move(installed); }

Popover::Popover() = default;

Popover::~Popover() {
  // Destruction takes a shown popover off screen but does not tell the delegate.
  if (shown_ && peer_ != nullptr) peer_->close(*this);
}

void Popover::setContentViewController(std::shared_ptr<ViewController> controller) {
  contentViewController_ = std::move(controller);
  host_.setContentViewController(contentViewController_);
}

void Popover::setContentView(std::shared_ptr<View> view) { host_.setContentView(std::move(view)); }

Size Popover::contentSize() const {
  // Both sides must be positive to count as set: {300, 0} falls back to the content's fitting
  // size.
  if (contentSize_.width > 0 && contentSize_.height > 0) return contentSize_;
  View* content = host_.contentView();
  return content != nullptr ? content->fittingSize() : Size();
}

void Popover::setContentSize(Size size) {
  contentSize_ = size;
  host_.setContentSize(size);
}

void Popover::show(const Rect& rect, View& view, RectEdge preferredEdge) {
  positioningView_ = view.weak_from_this();
  positioningRect_ = rect;
  preferredEdge_ = preferredEdge;
  // The host gets its size and layout before the peer shows it; an unset size becomes the fitting
  // size here.
  host_.setContentSize(contentSize());
  host_.layoutIfNeeded();
  shown_ = true;
  // The peer is made once, on the first show while a backend is installed, and reused afterwards.
  if (peer_ == nullptr && PopoverBackend::installed() != nullptr) peer_ = PopoverBackend::installed()->makePeer(*this);
  if (peer_ != nullptr) peer_->show(*this);
}

void Popover::close() {
  if (!shown_) return;
  // Cleared first, so a delegate that calls close again returns at once.
  shown_ = false;
  if (peer_ != nullptr) peer_->close(*this);
  positioningView_.reset();
  if (delegate_ != nullptr) delegate_->popoverDidClose(*this);
}

bool Popover::mouseDownOutside(bool onPositioningView) {
  if (!shown_) return false;
  const bool closes = behavior_ == PopoverBehavior::transient ||
                      (behavior_ == PopoverBehavior::semitransient && !onPositioningView);
  if (closes) close();
  return closes;
}

bool Popover::keyDown(const Event& event) {
  if (!shown_ || event.keyCode != keyCode::escape || behavior_ == PopoverBehavior::applicationDefined) return false;
  close();
  return true;
}

}  // namespace pellora::platform
