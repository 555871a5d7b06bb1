#pragma once
// A text as debug output shows it: in double quotes, with quotes, backslashes and control
// characters escaped ("a\tb" becomes "\"a\\tb\"").
#include <string>
#include <string_view>

namespace pellora::platform {

std::string debugDescription(std::string_view text);

}  // namespace pellora::platform
