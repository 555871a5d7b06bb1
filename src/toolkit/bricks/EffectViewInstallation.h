#pragma once
// Fills a wall with its visual-effect view and makes that view receive the bricks the wall's factory
// adds. Shared by the two effect-view walls.
#include "platform/ui/VisualEffectView.h"
#include "toolkit/bricks/Wall.h"

namespace pellora {

void installEffectView(Wall& wall, const std::shared_ptr<platform::VisualEffectView>& effectView);

}  // namespace pellora
