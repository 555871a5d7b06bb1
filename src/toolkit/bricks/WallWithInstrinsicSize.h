#pragma once
// A wall whose intrinsic size is the size of the frame it was made with.
#include "toolkit/bricks/Wall.h"

namespace pellora {

class WallWithInstrinsicSize : public Wall {
 public:
  explicit WallWithInstrinsicSize(const platform::Rect& frame) : Wall(frame), _myIntrinsicSize(frame.size) {}
  std::string_view className() const override { return "WallWithInstrinsicSize"; }
  platform::Size intrinsicContentSize() const override { return _myIntrinsicSize; }

 private:
  const platform::Size _myIntrinsicSize;
};

}  // namespace pellora
