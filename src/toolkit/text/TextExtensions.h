#pragma once
// Small text operations shared by the catalogue, the readers, the output formats and the views.
// Pure; safe on any thread.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pellora {

// Every run of numeric characters (grapheme clusters whose first code point has a Unicode numeric
// type: digits of any script, superscripts, fractions, Roman numerals) left-padded with "0" to 32
// characters, so that plain comparison orders numbers by value. Longer runs stay as they are.
std::string stringByExpandingAllNumberGroups(std::string_view text);

// Line feed, carriage return and tab written as "\n", "\r" and "\t"; nothing else is escaped. A
// text without any is handed back as it is (moved in, it is not copied).
std::string withEncodedLineBreaksAndTabs(std::string text);

// The text on one line: each line break (a CR LF pair counting as one), tab or other control
// character written as one space. A text without any is handed back as it is.
std::string onOneLine(std::string text);

// The length in bytes of the line-break character (U+000A to U+000D, U+0085, U+2028, U+2029) that
// starts at `at`, 0 when none does.
std::size_t lineBreakLength(std::string_view text, std::size_t at);

// The elements, each trimmed of line breaks at both ends (not of spaces), joined by ", ".
std::string asCommaSeparatedString(const std::vector<std::string>& elements);

// A duration in seconds as localized text: "1 day", "3 days", or hours, minutes and seconds such
// as "1 hour 1 second"; "less than 1 second" when nothing is left.
std::string formatAsDaysAndHoursAndMinutes(double seconds);

}  // namespace pellora
