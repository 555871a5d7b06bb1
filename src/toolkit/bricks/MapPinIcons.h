#pragma once
// The pin tools' icons: a map pin with a small second symbol in a corner, 14 × 16 points, drawn
// as templates so that they take the colour of the button.
#include "platform/ui/Image.h"

namespace pellora::mapPinIcons {

platform::ImagePtr dropPin();    // with a plus
platform::ImagePtr selectPin();  // with a pointer
platform::ImagePtr deletePin();  // with a minus

}  // namespace pellora::mapPinIcons
