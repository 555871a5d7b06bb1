#pragma once
// Numbers read from text the same way in every locale: C-library strtod in the C locale.
#include <optional>
#include <string_view>

namespace pellora::platform {

// The double the whole text spells ("+48.85", "-1e-05", "inf"); nothing when any of it is left
// over, when it starts with whitespace or NUL, or when a comma stands for the decimal point.
std::optional<double> doubleFromText(std::string_view text);

}  // namespace pellora::platform
