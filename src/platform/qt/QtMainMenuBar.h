#pragma once
// The main menu as a real menu bar: one Qt menu per top-level item, filled from our items just
// before it opens (after their validation), so its enabled flags are current. Titles and items
// carry mnemonics (Alt and a letter), and F10 opens the first menu.
#include <QMenuBar>
#include <memory>

#include "platform/ui/Menu.h"

namespace pellora::platform {

QMenuBar* makeMainMenuBar(const std::shared_ptr<Menu>& mainMenu);

}  // namespace pellora::platform
