#pragma once
// A controller of one view: it makes the view when first asked (loadView), and hears when the view
// is about to appear and has appeared on screen, and about to disappear and has disappeared, once
// for each time its window is shown or put away.
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace pellora::platform {

class ViewController {
 public:
  ViewController() = default;
  virtual ~ViewController() = default;
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  // Loads the view the first time (loadView, then viewDidLoad when it made one); null when none.
  View* view();
  const std::shared_ptr<View>& viewPointer();
  void setView(std::shared_ptr<View> view) { view_ = std::move(view); }
  bool isViewLoaded() const { return view_ != nullptr; }
  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }

  // Makes the view; the base makes none.
  virtual void loadView() {}
  virtual void viewDidLoad() {}
  virtual void viewWillAppear() {}
  virtual void viewDidAppear() {}
  virtual void viewWillDisappear() {}
  virtual void viewDidDisappear() {}

 private:
  std::shared_ptr<View> view_;
  std::string title_;
};

}  // namespace pellora::platform
