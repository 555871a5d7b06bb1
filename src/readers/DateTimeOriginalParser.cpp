/*
 * Tries a fixed list of formatters in turn on EXIF and ISO 8601 date-time texts, switching to UTC
 * variants of the forms without offset when an ISO text ends in "Z". ISO texts are split into
 * grapheme clusters, so the "T" and "Z" tests and the search for the fraction work on whole
 * characters. The fraction is cut out, the rest is parsed, and the fraction is added back as
 * seconds. One parser instance is built on first use and shared.
 */
#include "readers/DateTimeOriginalParser.h"

#include <charconv>
#include <string>
#include <vector>

#include "platform/core/UnicodeText.h"

namespace pellora {
namespace {

using platform::Date;
using platform::DateFormatter;

// The number "0." followed by the digits, when they are only digits (none counts as 0).
std::optional<double> fractionOf(std::string_view digits) {
  // Any non-digit, a sign or dot included, rejects the text. "25" becomes "0.25", which is 0.25,
  // and an empty text becomes "0.", which reads as 0.
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const std::string number = "0." + std::string(digits);
  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  // Any character left unread counts as failure.
  if (result.ec != std::errc() || result.ptr != number.data() + number.size()) return std::nullopt;
  return value;
}

std::string joined(const std::vector<std::string>& characters) {
  std::string text;
  for (const auto& character : characters) text += character;
  return text;
}

}  // namespace

const DateTimeOriginalParser& DateTimeOriginalParser::sharedInstance() {
  static const auto* parser = new DateTimeOriginalParser();  // kept to the end: reads may run during exit
  return *parser;
}

DateTimeOriginalParser::DateTimeOriginalParser()
    : dateAndTimeSeparatedByColonsParser(DateFormatter::withPattern("yyyy:MM:dd HH:mm:ss", "en_US")),
      dateSeparatedByDashesTimeSeparatedByColonsParser(DateFormatter::withPattern("yyyy-MM-dd HH:mm:ss", "en_US")),
      dateAndTimeSeparatedByColonsWithTimeZoneParser(
          DateFormatter::withPattern("yyyy:MM:dd HH:mm:ssZZZZZ", "en_US_POSIX", "UTC")),
      dateSeparatedByDashesTimeSeparatedByColonsWithTimeZoneParser(
          DateFormatter::withPattern("yyyy-MM-dd HH:mm:ssZZZZZ", "en_US_POSIX", "UTC")),
      dateAndTimeSeparatedByColonsNoSeconds(DateFormatter::withPattern("yyyy:MM:dd HH:mm", "en_US")),
      utcColonsParser(DateFormatter::withPattern("yyyy:MM:dd HH:mm:ss", "en_US", "UTC")),
      utcDashesParser(DateFormatter::withPattern("yyyy-MM-dd HH:mm:ss", "en_US", "UTC")),
      utcColonsNoSeconds(DateFormatter::withPattern("yyyy:MM:dd HH:mm", "en_US", "UTC")) {}

std::optional<Date> DateTimeOriginalParser::parseWithoutFractionalSeconds(std::string_view string) const {
  return parseWithoutFractionalSeconds(string, false);
}

std::optional<Date> DateTimeOriginalParser::parseWithoutFractionalSeconds(std::string_view string, bool utc) const {
  // The first formatter that reads the text wins, so the offset forms are tried last. The UTC flag
  // swaps only the three forms without offset.
  const DateFormatter* formatters[] = {
      utc ? &utcColonsParser : &dateAndTimeSeparatedByColonsParser,
      utc ? &utcColonsNoSeconds : &dateAndTimeSeparatedByColonsNoSeconds,
      utc ? &utcDashesParser : &dateSeparatedByDashesTimeSeparatedByColonsParser,
      &dateAndTimeSeparatedByColonsWithTimeZoneParser,
      &dateSeparatedByDashesTimeSeparatedByColonsWithTimeZoneParser,
  };
  for (const DateFormatter* formatter : formatters) {
    if (auto date = formatter->date(string)) return date;
  }
  return std::nullopt;
}

std::optional<Date> DateTimeOriginalParser::parseISO8601(std::string_view string) const {
  std::vector<std::string> characters = platform::graphemeClusters(string);
  for (auto& character : characters) {
    // "2023-05-17T14:30:12" becomes the form with a space that the dash formatters expect.
    if (character == "T" || character == "t") character = " ";
  }
  // A trailing "Z" names UTC: the text is read as UTC, not as local time.
  const bool utc = !characters.empty() && (characters.back() == "Z" || characters.back() == "z");
  if (utc) characters.pop_back();

  double fraction = 0;
  // Sixteen characters is the length of "yyyy-MM-dd HH:mm". The dot is searched from index 15
  // onward, past the date and the hour. Example: in "2023-05-17 14:30:12.25+02:00" the dot is at
  // 19 and the scan stops at the "+" at 22. The fraction is then 0.25 and the text left is
  // "2023-05-17 14:30:12+02:00".
  if (characters.size() >= 16) {
    size_t dot = 15;
    while (dot < characters.size() && characters[dot] != ".") ++dot;
    if (dot < characters.size()) {
      size_t end = dot + 1;
      while (end < characters.size() && characters[end] != "+" && characters[end] != "-") ++end;
      std::string digits;
      for (size_t i = dot + 1; i < end; ++i) digits += characters[i];
      // Characters that are not all digits give no fraction, but they are still cut out before
      // parsing.
      fraction = fractionOf(digits).value_or(0);
      characters.erase(characters.begin() + static_cast<std::ptrdiff_t>(dot),
                       characters.begin() + static_cast<std::ptrdiff_t>(end));
    }
  }
  const auto date = parseWithoutFractionalSeconds(joined(characters), utc);
  // A zero fraction leaves the parsed date as it is.
  if (date && fraction > 0) return date->addingSeconds(fraction);
  return date;
}

Date DateTimeOriginalParser::add(std::string_view subSecondString, Date to) const {
  const auto fraction = fractionOf(subSecondString);
  // "5" and "500" both add half a second; "" adds nothing.
  return fraction ? to.addingSeconds(*fraction) : to;
}

}  // namespace pellora
