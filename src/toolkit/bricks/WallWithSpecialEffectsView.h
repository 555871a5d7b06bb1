#pragma once
// A wall filled by a dark, vibrant visual-effect view that follows the window's active state and
// blends behind the window; the wall's factory adds its bricks into the effect view.
#include <memory>

#include "platform/ui/VisualEffectView.h"
#include "toolkit/bricks/Wall.h"

namespace pellora {

class WallWithSpecialEffectsView : public Wall {
 public:
  explicit WallWithSpecialEffectsView(const platform::Rect& frame = platform::Rect());
  std::string_view className() const override { return "WallWithSpecialEffectsView"; }

  const std::shared_ptr<platform::VisualEffectView> effectView;
};

}  // namespace pellora
