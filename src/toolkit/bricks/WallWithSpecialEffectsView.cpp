/*
 * Gives the new effect view a dark material, the vibrant dark appearance, window-active-state
 * tracking and behind-window blending, all before installEffectView runs, so it is installed
 * already configured.
 */
#include "toolkit/bricks/WallWithSpecialEffectsView.h"

#include "toolkit/bricks/EffectViewInstallation.h"

namespace pellora {

using platform::VisualEffectView;

WallWithSpecialEffectsView::WallWithSpecialEffectsView(const platform::Rect& frame)
    : Wall(frame), effectView(std::make_shared<VisualEffectView>()) {
  effectView->material = platform::VisualEffectMaterial::dark;
  effectView->state = platform::VisualEffectState::followsWindowActiveState;
  effectView->blendingMode = platform::VisualEffectBlendingMode::behindWindow;
  effectView->appearanceName = VisualEffectView::vibrantDarkAppearance;
  installEffectView(*this, effectView);
}

}  // namespace pellora
