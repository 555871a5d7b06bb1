/*
 * Installs a new effect view with no material, state, blending mode or appearance set.
 */
#include "toolkit/bricks/WallWithUnconfiguredSpecialEffectsView.h"

#include "toolkit/bricks/EffectViewInstallation.h"

namespace pellora {

WallWithUnconfiguredSpecialEffectsView::WallWithUnconfiguredSpecialEffectsView(const platform::Rect& frame)
    : Wall(frame), effectView(std::make_shared<platform::VisualEffectView>()) {
  installEffectView(*this, effectView);
}

}  // namespace pellora
