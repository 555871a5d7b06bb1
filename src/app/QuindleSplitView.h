#pragma once
// The items tab's split view: the item table above, the info pane below, divided by a thin line
// in the control shadow colour. Work that needs the panes' real sizes can wait for its layout.
#include <functional>

#include "platform/ui/SplitView.h"

namespace pellora {

class QuindleSplitView : public platform::SplitView {
 public:
  explicit QuindleSplitView(const platform::Rect& frame = platform::Rect());

  // Runs the work now when the split view has been laid out with a height, else after its next
  // layout that gives it one; a later request replaces one still waiting.
  void whenLaidOut(std::function<void()> work);

 protected:
  void layout() override;

 private:
  std::function<void()> afterLayout;
  bool laidOut = false;
};

}  // namespace pellora
