#pragma once
// A wall filled by a visual-effect view, into which the wall's factory adds its bricks. The effect
// view keeps the platform's defaults.
#include <memory>

#include "platform/ui/VisualEffectView.h"
#include "toolkit/bricks/Wall.h"

namespace pellora {

class WallWithUnconfiguredSpecialEffectsView : public Wall {
 public:
  explicit WallWithUnconfiguredSpecialEffectsView(const platform::Rect& frame = platform::Rect());
  std::string_view className() const override { return "WallWithUnconfiguredSpecialEffectsView"; }

  const std::shared_ptr<platform::VisualEffectView> effectView;
};

}  // namespace pellora
