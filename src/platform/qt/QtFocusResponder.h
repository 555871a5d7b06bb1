#pragma once
// The first responder for the edit actions: the focused Qt control, when it has the matching slot
// (undo, redo, cut, copy, paste, selectAll; "delete:" removes the selection as the Delete key does).
// While a menu is open that is the control that had the keyboard when it opened.
#include "platform/ui/ActionResponder.h"

class QWidget;

namespace pellora::platform {

class QtFocusResponder : public ActionResponder {
 public:
  // Follows the keyboard from now on; made once the application exists.
  QtFocusResponder();
  bool respondsToAction(const std::string& selector) const override;
  void performAction(const std::string& selector) override;
  bool validateAction(const std::string& selector) override;

 private:
  static QWidget* keyboardWidget();
};

}  // namespace pellora::platform
