#pragma once
// Sends a menu action to the first that takes it of: the first responder (the focused control, or
// a view of the key window), the window, the application's delegate. Validation asks the same one.
// Main thread.
#include <functional>
#include <string>

#include "platform/ui/ActionResponder.h"

namespace pellora::platform {

class ActionRouter {
 public:
  static ActionRouter& shared();

  // Each link answers its responder now, or null.
  using Link = std::function<ActionResponder*()>;
  void setFirstResponderLink(Link link) { firstResponder_ = std::move(link); }
  void setWindowLink(Link link) { window_ = std::move(link); }
  void setDelegateLink(Link link) { delegate_ = std::move(link); }

  // The responder that takes the action, or null.
  ActionResponder* target(const std::string& selector) const;
  // False when no responder takes it.
  bool send(const std::string& selector) const;
  // False when no responder takes it or the one that does refuses now.
  bool validate(const std::string& selector) const;
  // Whether the responder that takes it marks its item as the current choice.
  bool isChosen(const std::string& selector) const;

 private:
  Link firstResponder_;
  Link window_;
  Link delegate_;
};

}  // namespace pellora::platform
