/*
 * Finds the responder for a selector by asking three links in a fixed order (first responder,
 * window, delegate) and stopping at the first whose responder takes the selector. send, validate
 * and isChosen all go through this one lookup, so they always reach the same responder.
 */
#include "platform/ui/ActionRouter.h"

namespace pellora::platform {

ActionRouter& ActionRouter::shared() {
  static ActionRouter router;
  return router;
}

ActionResponder* ActionRouter::target(const std::string& selector) const {
  for (const Link* link : {&firstResponder_, &window_, &delegate_}) {
    // A link that was never set is skipped, and so is a set link that answers null, so a missing
    // window falls through to the delegate.
    if (!*link) continue;
    if (ActionResponder* responder = (*link)(); responder != nullptr && responder->respondsToAction(selector)) {
      return responder;
    }
  }
  return nullptr;
}

bool ActionRouter::send(const std::string& selector) const {
  ActionResponder* responder = target(selector);
  if (responder == nullptr) return false;
  responder->performAction(selector);
  return true;
}

bool ActionRouter::validate(const std::string& selector) const {
  ActionResponder* responder = target(selector);
  return responder != nullptr && responder->validateAction(selector);
}

bool ActionRouter::isChosen(const std::string& selector) const {
  const ActionResponder* responder = target(selector);
  return responder != nullptr && responder->isActionChosen(selector);
}

}  // namespace pellora::platform
