#pragma once
// Light or dark from the desktop: the desktop's palette, and its colour-scheme preference where the
// palette is not dark, are read at start and again whenever Qt or the settings portal reports a
// change, and handed to DesktopAppearance.
namespace pellora::platform {

void installQtDesktopAppearance();
// The desktop's palette (not the one the program sets) has a dark window background.
bool desktopPaletteIsDark();

}  // namespace pellora::platform
