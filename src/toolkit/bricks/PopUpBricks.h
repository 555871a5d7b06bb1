#pragma once
// The menu-like choice bricks: the pop-up button (shows the chosen item), the pull-down button (a
// title over commands) and the segmented control. Each is made in code, is its own target and
// reports the user's doing through a closure. The two menu buttons are the delegates of their own
// menus: just before a menu opens they run the press closure and every smart item's update closure.
#include <functional>
#include <memory>

#include "platform/ui/PopUpButton.h"
#include "platform/ui/SegmentedControl.h"
#include "toolkit/bricks/BrickType.h"
#include "toolkit/variables/AnyReadWriteVariable.h"

namespace pellora {

template <class T>
class PopUpButtonBrickBinding;

class PopUpButtonBrick : public platform::PopUpButton, public BrickType {
 public:
  PopUpButtonBrick();
  PopUpButtonBrick(const platform::Rect& frame, bool pullsDown);

  std::function<void()> buttonPressFunction;

  void menuWillOpen(platform::Menu& menu);
  // Control size and the menu font of that size.
  void small() override;
  void mini() override;

  // A binding of this pop-up to the variable (defined with the bindings).
  template <class T>
  std::shared_ptr<PopUpButtonBrickBinding<T>> bind(AnyReadWriteVariable<T> variable);
};

class PullDownButtonBrick : public platform::PopUpButton {
 public:
  explicit PullDownButtonBrick(const platform::Rect& frame = platform::Rect(), bool pullsDown = true);

  std::function<void()> buttonPressFunction;

  // Also for every submenu reached, depth first: the press closure runs once per menu.
  void menuWillOpen(platform::Menu& menu);
};

class SegmentedControlBrick : public platform::SegmentedControl {
 public:
  explicit SegmentedControlBrick(const platform::Rect& frame = platform::Rect());

  // Receives the selected segment's index.
  std::function<void(int)> selectionChangedFunction;

  void selectionChangedCallBack();
};

}  // namespace pellora
