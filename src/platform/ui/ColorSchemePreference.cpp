/*
 * Turns the portal's numeric color-scheme and GNOME's printed setting into an optional dark flag,
 * and merges that with the palette's own answer.
 */
#include "platform/ui/ColorSchemePreference.h"

namespace pellora::platform {

std::optional<bool> darkFromPortalColorScheme(std::uint32_t value) {
  switch (value) {
    case 1: return true;
    case 2: return false;
    default: return std::nullopt;
  }
}

std::optional<bool> darkFromGnomeColorScheme(std::string_view value) {
  while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) value.remove_suffix(1);
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') value = value.substr(1, value.size() - 2);
  if (value == "prefer-dark") return true;
  if (value == "prefer-light") return false;
  return std::nullopt;
}

bool desktopIsDark(bool paletteDark, std::optional<bool> preferenceDark) {
  // A dark palette wins; with no preference, the light palette's answer stands.
  return paletteDark || preferenceDark.value_or(false);
}

}  // namespace pellora::platform
