#pragma once
// A location field (sub-location, city, province, country) holds one line: of typed or pasted
// text, each line break, tab or other control character becomes a space, white space at both ends
// (no-break spaces too) is dropped, and text of white space alone is an empty field.
#include <string>
#include <string_view>

namespace pellora::locationFieldText {

std::string oneLine(std::string_view text);

}  // namespace pellora::locationFieldText
