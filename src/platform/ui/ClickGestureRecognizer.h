#pragma once
// Calls its action when its view is clicked: pressed and let go inside the view, the press
// reaching the view itself or passed on to it by a subview that left it alone.
#include <functional>

#include "platform/ui/Event.h"

namespace pellora::platform {

class View;

class ClickGestureRecognizer {
 public:
  using Action = std::function<void(ClickGestureRecognizer&)>;
  explicit ClickGestureRecognizer(Action action) : action_(std::move(action)) {}

  // The view it is added to (View::addGestureRecognizer), or null.
  View* view() const { return view_; }
  int numberOfClicksRequired() const { return clicksRequired_; }
  void setNumberOfClicksRequired(int clicks) { clicksRequired_ = clicks; }

  // From the view: true when the recognizer took the event.
  bool mouseDown(const Event& event);
  bool mouseUp(const Event& event);

 private:
  friend class View;
  Action action_;
  View* view_ = nullptr;
  int clicksRequired_ = 1;
  bool pressed_ = false;
};

}  // namespace pellora::platform
