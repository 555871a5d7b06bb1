#pragma once
// The first responder for the edit actions: the focused Qt control, when it has the matching slot
// (undo, redo, cut, copy, paste, selectAll; "delete:" removes the selection as the Delete key does).
#include "platform/ui/ActionResponder.h"

namespace pellora::platform {

class QtFocusResponder : public ActionResponder {
 public:
  bool respondsToAction(const std::string& selector) const override;
  void performAction(const std::string& selector) override;
};

}  // namespace pellora::platform
