#pragma once
// The desktop's colour-scheme preference, read from the settings portal over D-Bus or, where no
// portal answers, from GNOME's setting through gsettings (on GNOME). A portal's change report reads
// it again.
#include <functional>
#include <optional>

namespace pellora::platform {

// Dark or light when the desktop states a preference; nothing when it states none or cannot be asked.
std::optional<bool> desktopColorSchemePreference();

// Calls `changed` on the main thread after the portal reports a new colour scheme. Once.
void watchDesktopColorSchemePreference(std::function<void()> changed);

}  // namespace pellora::platform
