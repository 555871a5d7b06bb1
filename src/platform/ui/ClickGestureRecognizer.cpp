/*
 * A qualifying mouse-down arms the recognizer; the next mouse-up disarms it and calls the action
 * only when released inside the view.
 */
#include "platform/ui/ClickGestureRecognizer.h"

#include "platform/ui/View.h"

namespace pellora::platform {

bool ClickGestureRecognizer::mouseDown(const Event& event) {
  pressed_ = view_ != nullptr && event.clickCount >= clicksRequired_;
  return pressed_;
}

bool ClickGestureRecognizer::mouseUp(const Event& event) {
  if (!pressed_ || view_ == nullptr) return false;
  pressed_ = false;
  // The release point is taken from the event's window location into the view's coordinates before
  // the bounds test.
  if (view_->bounds().contains(view_->convertPointFromView(event.locationInWindow, nullptr)) && action_) action_(*this);
  return true;
}

}  // namespace pellora::platform
