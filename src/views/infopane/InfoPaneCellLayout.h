#pragma once
// The layout both info-pane cells share: a wall filling the cell and, in it, a small one-line
// label 2 points from the cell's left edge, `rightInset` points from its right, centred vertically.
#include <memory>

#include "platform/ui/TextField.h"
#include "toolkit/bricks/Wall.h"

namespace pellora {

std::shared_ptr<platform::TextField> placeSmallLabel(platform::View& cell, std::shared_ptr<Wall>& mainWall,
                                                     double rightInset);

}  // namespace pellora
