#pragma once
// A plain view whose intrinsic size is the size of the frame it was made with.
#include "platform/ui/View.h"

namespace pellora {

class ViewWithInstrinsicSize : public platform::View {
 public:
  explicit ViewWithInstrinsicSize(const platform::Rect& frame) : View(frame), _myIntrinsicSize(frame.size) {
    setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  std::string_view className() const override { return "ViewWithInstrinsicSize"; }
  platform::Size intrinsicContentSize() const override { return _myIntrinsicSize; }

 private:
  const platform::Size _myIntrinsicSize;
};

}  // namespace pellora
