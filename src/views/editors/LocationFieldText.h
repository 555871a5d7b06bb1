#pragma once
// A location field (sub-location, city, province, country) holds one line: of typed or pasted
// text, each line break, tab or other control character becomes a space, white space at both ends
// (no-break spaces too) is dropped, and text of white space alone is an empty field. A coordinate
// field takes a paste by the same rule.
#include <string>
#include <string_view>

namespace pellora::locationFieldText {

std::string oneLine(std::string_view text);

// The field's text after a change from `before` to `after`, as the field keeps it: pasted (or
// dropped) text, or text holding a line end or tab, which no key types, on one line at once; keys
// as they are typed (a space typed at the end stays).
std::string asEntered(std::string_view before, std::string_view after);

}  // namespace pellora::locationFieldText
