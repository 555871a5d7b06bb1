/*
 * Checks the text helpers by example: padding each run of numeric characters with zeros to 32
 * characters so that names sort by number, escaping tabs and line breaks, putting text on one
 * line, joining lists with commas, and writing durations in words. Number groups are checked
 * twice, once as given and once with a non-ASCII letter appended, so the plain-ASCII path and the
 * general path must agree. Durations are checked in English, then from the German and French
 * strings tables, and the language is set back to English at the end.
 */
#include "toolkit/text/TextExtensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/LocalizedStrings.h"

using namespace pellora;

namespace {
std::string zeros(size_t count) { return std::string(count, '0'); }
}  // namespace

TEST(TextExtensions, ExpandingNumberGroups) {
  const std::string forty(40, '9');
  // Each group becomes 32 characters: "7" gets 31 zeros, "12" gets 30, and a 40-digit group is
  // left as it is. A dot, a minus sign or a space ends a group, so "1.5" pads each digit on its
  // own.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"7", zeros(31) + "7"},
      {forty, forty},
      {"a1b22", "a" + zeros(31) + "1b" + zeros(30) + "22"},
      {"x1.5", "x" + zeros(31) + "1." + zeros(31) + "5"},
      {"IMG_12.jpg", "IMG_" + zeros(30) + "12.jpg"},
      {"-3 4", "-" + zeros(31) + "3 " + zeros(31) + "4"},
      // Other scripts' digits, superscripts, fractions and Roman numerals are numeric too;
      // lengths count characters, not bytes.
      {"\u0661\u0662", zeros(30) + "\u0661\u0662"},
      {"x\u00B2", "x" + zeros(31) + "\u00B2"},
      {"\u00BD", zeros(31) + "\u00BD"},
      {"\u2163", zeros(31) + "\u2163"},
      // A digit with a combining mark is one character whose first scalar is numeric.
      {"1\u0301a", zeros(31) + "1\u0301a"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(stringByExpandingAllNumberGroups(input), expected) << input;
  // The padded forms order numbers by value.
  EXPECT_LT(stringByExpandingAllNumberGroups("IMG_9.jpg"), stringByExpandingAllNumberGroups("IMG_10.jpg"));
  // Plain ASCII takes a short road; a non-ASCII letter after it sends the same text the long way.
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(stringByExpandingAllNumberGroups(input + "\u00E9"), expected + "\u00E9") << input;
  }
  // A path, a CRLF and a group longer than 32 characters must also come out the same on both
  // paths.
  for (const std::string& input : {std::string("/Photos/2023/IMG_0001 (2).JPG"), std::string("a\r\n1"), "9" + forty + "x"}) {
    EXPECT_EQ(stringByExpandingAllNumberGroups(input) + "\u00E9", stringByExpandingAllNumberGroups(input + "\u00E9"));
  }
}

TEST(TextExtensions, EncodingLineBreaksAndTabs) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain line", "plain line"},
      {"a\tb", "a\\tb"},
      {"one\ntwo\r\nthree", "one\\ntwo\\r\\nthree"},
      {"kept \\n as is", "kept \\n as is"},
      {"", ""},
  };
  // Only a real tab, line feed or carriage return is escaped; a backslash already followed by n is
  // left alone.
  for (const auto& [input, expected] : cases) EXPECT_EQ(withEncodedLineBreaksAndTabs(input), expected) << input;
}

TEST(TextExtensions, OnOneLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain line", "plain line"},
      {"Lyon\n", "Lyon "},
      {"Ly\non", "Ly on"},
      {"one\r\ntwo\rthree\n\nfour", "one two three  four"},
      {"a\tb\x0B\x0C\x1B\x7F", "a b    "},
      {"next\u0085line\u2028sep\u2029para\u0080c1", "next line sep para c1"},
      {"kept \\n, \u00A0 and \u00E9", "kept \\n, \u00A0 and \u00E9"},
      {"", ""},
  };
  // A CRLF pair gives one space, while each other line break or control character gives a space of
  // its own, so two line feeds give two spaces. The no-break space and accented letters are kept.
  for (const auto& [input, expected] : cases) EXPECT_EQ(onOneLine(input), expected) << input;
}

TEST(TextExtensions, CommaSeparated) {
  using List = std::vector<std::string>;
  // Line breaks at each item's ends are trimmed. Spaces, tabs, empty items and a line break inside
  // an item are kept.
  EXPECT_EQ(asCommaSeparatedString(List{}), "");
  EXPECT_EQ(asCommaSeparatedString(List{"\nonly\r\n"}), "only");
  EXPECT_EQ(asCommaSeparatedString(List{"a", "b"}), "a, b");
  EXPECT_EQ(asCommaSeparatedString(List{"a\n", "b"}), "a, b");
  EXPECT_EQ(asCommaSeparatedString(List{" a ", "\tb"}), " a , \tb");
  EXPECT_EQ(asCommaSeparatedString(List{"", ""}), ", ");
  EXPECT_EQ(asCommaSeparatedString(List{"\u2028x\u0085", "y\u2029\v\f"}), "x, y");
  EXPECT_EQ(asCommaSeparatedString(List{"in\nside"}), "in\nside");
}

TEST(TextExtensions, DurationsInEnglish) {
  platform::LocalizedStrings::useLanguage("en");
  // Fractions are dropped (59.9 gives 59 seconds) and zero units are left out. Once a day is
  // reached, the smaller units go: 172799.9 is 1 day 23 hours 59 minutes 59 seconds but reads "1
  // day". Anything under one second, any negative value, NaN and minus infinity all read as less
  // than 1 second.
  const std::pair<double, std::string> cases[] = {
      {0, "less than 1 second"},
      {0.5, "less than 1 second"},
      {1, "1 second"},
      {59.9, "59 seconds"},
      {60, "1 minute"},
      {61, "1 minute 1 second"},
      {3600, "1 hour"},
      {3601, "1 hour 1 second"},
      {7322, "2 hours 2 minutes 2 seconds"},
      {86399, "23 hours 59 minutes 59 seconds"},
      {86400, "1 day"},
      {172799.9, "1 day"},
      {172800, "2 days"},
      {1e9, "11574 days"},
      {-1, "less than 1 second"},
      {-90000, "less than 1 second"},
      {std::nan(""), "less than 1 second"},
      {-std::numeric_limits<double>::infinity(), "less than 1 second"},
  };
  for (const auto& [seconds, expected] : cases) EXPECT_EQ(formatAsDaysAndHoursAndMinutes(seconds), expected) << seconds;
  // Plus infinity gives a finite count of days, pinned here as it comes out.
  EXPECT_EQ(formatAsDaysAndHoursAndMinutes(std::numeric_limits<double>::infinity()), "6405119470038038 days");
}

TEST(TextExtensions, DurationsFromTheStringsTables) {
  // Plural forms come from each language's table: "1 Stunde" but "2 Tage". The last line sets
  // English back so later tests read English.
  platform::LocalizedStrings::useLanguage("de");
  EXPECT_EQ(formatAsDaysAndHoursAndMinutes(3661), "1 Stunde 1 Minute 1 Sekunde");
  EXPECT_EQ(formatAsDaysAndHoursAndMinutes(172800), "2 Tage");
  platform::LocalizedStrings::useLanguage("fr");
  EXPECT_EQ(formatAsDaysAndHoursAndMinutes(0), "moins d’1 seconde");
  EXPECT_EQ(formatAsDaysAndHoursAndMinutes(125), "2 minutes 5 secondes");
  platform::LocalizedStrings::useLanguage("en");
}
