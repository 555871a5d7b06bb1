#pragma once
// Random identifiers (UUID version 4) as text.
#include <string>

namespace pellora::platform {

// A new random UUID in its standard form: 36 characters, upper-case hexadecimal digits in groups
// of 8, 4, 4, 4 and 12 joined by "-".
std::string newUuidString();

}  // namespace pellora::platform
