#pragma once
// The base of the program's view controllers, all built in code: loading a view does nothing, and
// build() makes the controller's view and contents, at once or when the owner asks (a delayed
// build). Controllers are made through make() so that build() runs on the finished object.
#include <functional>
#include <memory>
#include <utility>

#include "platform/ui/ViewController.h"

namespace pellora {

class NiblessViewController : public platform::ViewController {
 public:
  // A controller of type T from its constructor's arguments, built before it is returned.
  template <typename T, typename... Args>
  static std::shared_ptr<T> make(Args&&... args) {
    return makeWithDelayedBuild<T>(false, std::forward<Args>(args)...);
  }
  // With delayedBuild the owner calls build() itself later; until then the view does not exist.
  template <typename T, typename... Args>
  static std::shared_ptr<T> makeWithDelayedBuild(bool delayedBuild, Args&&... args) {
    auto controller = std::make_shared<T>(std::forward<Args>(args)...);
    if (!delayedBuild) controller->build();
    return controller;
  }

  std::function<void()> buildFunc;
  // Kept false whatever the build; nothing reads it.
  bool delayedBuild = false;

  void loadView() override {}
  // Makes the view hierarchy and sets the controller's view; expected to run once.
  virtual void build() {}
};

}  // namespace pellora
