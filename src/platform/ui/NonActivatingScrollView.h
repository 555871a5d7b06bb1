#pragma once
// A scroll view that never takes the keyboard and leaves keys alone, around a list shown beside a
// field the user goes on typing in. Its document starts at the top and scrolls down.
#include "platform/ui/ScrollView.h"

namespace pellora::platform {

class NonActivatingScrollView : public ScrollView {
 public:
  explicit NonActivatingScrollView(const Rect& frame = Rect());
  bool acceptsFirstResponder() const override { return false; }
  void keyDown(const Event&) override {}
};

}  // namespace pellora::platform
