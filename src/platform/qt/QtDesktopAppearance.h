#pragma once
// Light or dark from the desktop: the desktop's palette is read at start and again whenever Qt
// reports a theme change, and handed to DesktopAppearance.
namespace pellora::platform {

void installQtDesktopAppearance();
// The desktop's palette (not the one the program sets) has a dark window background.
bool desktopPaletteIsDark();

}  // namespace pellora::platform
