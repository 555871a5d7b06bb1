#pragma once
// Colours in the user defaults: kept under a key as a dictionary of their red, green, blue and
// alpha components.
#include <optional>
#include <string>

#include "platform/core/UserDefaults.h"
#include "platform/ui/Color.h"

namespace pellora {

void setColor(platform::UserDefaults& defaults, const platform::Color& color, const std::string& key);
// The colour stored under the key; nothing when none is, or what is stored is not a colour.
std::optional<platform::Color> color(const platform::UserDefaults& defaults, const std::string& key);

}  // namespace pellora
