#pragma once
// Something that carries menu actions, named by selector strings ("open:", "copy:"): it says which
// it takes, whether one can run now, and runs it.
#include <string>

namespace pellora::platform {

class ActionResponder {
 public:
  virtual ~ActionResponder() = default;
  virtual bool respondsToAction(const std::string& selector) const = 0;
  virtual void performAction(const std::string& selector) = 0;
  // Asked before a menu opens and before a key equivalent runs.
  virtual bool validateAction(const std::string&) { return true; }
  // Whether the item of the action shows a check mark now (the choice it makes is the current one).
  virtual bool isActionChosen(const std::string&) const { return false; }
};

}  // namespace pellora::platform
