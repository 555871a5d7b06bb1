/*
 * Loads the controller's view lazily; viewDidLoad runs only when loadView made one, and otherwise
 * each later call tries again.
 */
#include "platform/ui/ViewController.h"

namespace pellora::platform {

const std::shared_ptr<View>& ViewController::viewPointer() {
  if (view_ == nullptr) {
    loadView();
    if (view_ != nullptr) viewDidLoad();
  }
  return view_;
}

View* ViewController::view() { return viewPointer().get(); }

}  // namespace pellora::platform
