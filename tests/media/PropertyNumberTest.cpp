/*
 * Checks that a PropertyNumber made from a bool, an integer or a double describes itself as plain
 * decimal text, and gives an exact integer only for whole values that int64_t can hold.
 */
#include <gtest/gtest.h>

#include "platform/media/PropertyNumber.h"

using pellora::platform::PropertyNumber;

TEST(PropertyNumber, DescriptionAndExactInteger) {
  struct Case {
    PropertyNumber number;
    const char* description;
    std::optional<int64_t> integer;
  };
  // 2^63 as a double is one past INT64_MAX, so it has no exact integer. Its negative equals
  // INT64_MIN exactly, so it does.
  const Case cases[] = {
      {PropertyNumber(true), "1", 1},
      {PropertyNumber(false), "0", 0},
      {PropertyNumber(int64_t{4032}), "4032", 4032},
      {PropertyNumber(int64_t{-12}), "-12", -12},
      {PropertyNumber(4032.0), "4032", 4032},
      {PropertyNumber(2.8), "2.8", std::nullopt},
      {PropertyNumber(0.0125), "0.0125", std::nullopt},
      {PropertyNumber(48.8566), "48.8566", std::nullopt},
      {PropertyNumber(9223372036854775808.0), "9223372036854775808", std::nullopt},
      {PropertyNumber(-9223372036854775808.0), "-9223372036854775808", INT64_MIN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.number.description(), c.description);
    EXPECT_EQ(c.number.exactInteger(), c.integer) << c.description;
  }
}
