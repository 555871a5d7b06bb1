#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

using namespace pellora::platform;
using namespace std::string_literals;

// Every text reads as the C library's strtod reads it in the C locale, whether or not it takes the
// fast path for plain decimals; in a locale with a decimal comma too.
TEST(NumberText, ReadsTheWholeTextAsStrtodDoesInTheCLocale) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::string text;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"48.8566", 48.8566},
      {"-33.8568", -33.8568},
      {"+2.2969198598451896", 2.2969198598451896},
      {"0.1", 0.1},
      {"-0", -0.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"-1e-05", -1e-05},
      {"0x10", 16.0},
      {"inf", inf},
      {"1e400", inf},  // out of range: strtod's infinity
      {"1e-400", 0.0},
      {"", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1,5", std::nullopt},
      {"1.5x", std::nullopt},
      {"1\0"s "2", std::nullopt},
      {"\0"s, std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
  };
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string restore = previous != nullptr ? previous : "C";
  for (const char* locale : {"C", "de_DE.UTF-8"}) {
    std::setlocale(LC_NUMERIC, locale);  // absent locales leave "C", which still reads every case
    for (const Case& c : cases) {
      SCOPED_TRACE("\"" + c.text + "\" in " + locale);
      const auto read = doubleFromText(c.text);
      ASSERT_EQ(read.has_value(), c.expected.has_value());
      if (!read) continue;
      EXPECT_EQ(*read, *c.expected);
      EXPECT_EQ(std::signbit(*read), std::signbit(*c.expected));
    }
  }
  std::setlocale(LC_NUMERIC, restore.c_str());
}

// The shortest text that names a double reads back as that very double, on both paths.
TEST(NumberText, RoundTripsEveryDoubleItsShortestTextNames) {
  for (double value : {48.85661400000001, 2.2969198598451896, -179.99999999999997, 5e-324, 1.7976931348623157e308}) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    EXPECT_EQ(doubleFromText(text), value) << text;
    std::snprintf(text, sizeof text, "%+.17g", value);
    EXPECT_EQ(doubleFromText(text), value) << text;
  }
}
