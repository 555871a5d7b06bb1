#pragma once
// A section of a settings column: a wall meant to be an arranged subview of a fragment stack,
// told when it has been installed there.
#include "toolkit/bricks/Wall.h"

namespace pellora {

class FragmentStackView;

class FragmentWall : public Wall {
 public:
  using Wall::Wall;
  std::string_view className() const override { return "FragmentWall"; }

  // Called once the fragment is an arranged subview of the stack; nothing to do here.
  virtual void install(FragmentStackView& parentStackView);
};

}  // namespace pellora
