#pragma once
// Light and dark through Qt: the application palette (which the real Qt controls paint with) is
// made from our system colours, and a change of appearance repaints every window.
#include <QPalette>

namespace pellora::platform {

// The palette of the appearance that dynamic colours resolve to now (Appearance::Override included).
QPalette paletteOfAppearance();

// Follows Appearance from now on; starts dark when PELLORA_APPEARANCE is "dark".
void installQtAppearance();

}  // namespace pellora::platform
