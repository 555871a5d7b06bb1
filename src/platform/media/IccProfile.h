#pragma once
// The description of an ICC colour profile, such as "sRGB IEC61966-2.1" or "Display P3".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace pellora::platform {

std::optional<std::string> iccProfileDescription(const uint8_t* profile, size_t size);

}  // namespace pellora::platform
