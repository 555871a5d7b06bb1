#pragma once
// The desktop's own light-or-dark preference, for desktops whose palette says nothing of it (no Qt
// theme plugin for the desktop): the settings portal's "color-scheme" of the namespace
// "org.freedesktop.appearance" (0 no preference, 1 prefer dark, 2 prefer light) or GNOME's
// org.gnome.desktop.interface color-scheme ('default', 'prefer-dark', 'prefer-light').
#include <cstdint>
#include <optional>
#include <string_view>

namespace pellora::platform {

// Dark or light when the value states a preference; nothing for "no preference" or an unknown value.
std::optional<bool> darkFromPortalColorScheme(std::uint32_t value);
// GNOME's value as gsettings prints it (quoted) or bare.
std::optional<bool> darkFromGnomeColorScheme(std::string_view value);

// The desktop is dark when its palette is dark (a theme plugin answered dark) or, failing that,
// when its preference asks for dark.
bool desktopIsDark(bool paletteDark, std::optional<bool> preferenceDark);

}  // namespace pellora::platform
