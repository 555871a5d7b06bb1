/*
 * Checks the date parser against instants built independently of it, the sub-second helper, and
 * the shape and novelty of generated UUIDs. The global environment fixes the process time zone
 * before any test runs, so forms without an offset are read as local time that differs from UTC.
 * Local expectations go through mktime, so they follow the same zone the parser sees. UTC
 * expectations count seconds from one fixed day.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>

#include "readers/DateTimeOriginalParser.h"
#include "readers/UUIDGenerator.h"

using pellora::DateTimeOriginalParser;
using pellora::UUIDGenerator;
using pellora::platform::Date;

namespace {

// Local time here is India's (+05:30, no daylight saving), so local and UTC readings differ.
class IndiaTime : public ::testing::Environment {
 public:
  void SetUp() override {
    // tzset must follow setenv so the C library rereads TZ before mktime in local() and the parser
    // run.
    setenv("TZ", "Asia/Kolkata", 1);
    tzset();
  }
};
// Registering at namespace scope adds the environment before the tests run; googletest then owns
// the object, and the pointer is never deleted here.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new IndiaTime);

// Fields follow struct tm: local(2023, 5, 17, …) stores tm_year 123 and tm_mon 4.
Date local(int year, int month, int day, int hour, int minute, int second) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // -1 lets mktime decide whether daylight saving applies instead of forcing it on or off.
  fields.tm_isdst = -1;
  return Date::fromUnixSeconds(static_cast<double>(std::mktime(&fields)));
}

// The fields are added as seconds to the day's base, e.g. utc(12, 30, 12) adds 12*3600 + 30*60 +
// 12 = 45012.
Date utc(int hour, int minute, int second) {  // on 2023-05-17
  return Date::fromUnixSeconds(1684281600.0 + hour * 3600 + minute * 60 + second);
}

}  // namespace

// An explicit offset is subtracted to reach UTC: "14:30:12+02:00" is utc(12, 30, 12) and "-05:00"
// gives utc(19, 30, 12).
TEST(DateTimeOriginalParser, ReadsEachForm) {
  const struct {
    const char* text;
    std::optional<Date> date;
  } cases[] = {
      {"2023:05:17 14:30:12", local(2023, 5, 17, 14, 30, 12)},
      {"2023:05:17 14:30", local(2023, 5, 17, 14, 30, 0)},
      {"2023-05-17 14:30:12", local(2023, 5, 17, 14, 30, 12)},
      {"2023:05:17 14:30:12+02:00", utc(12, 30, 12)},
      {"2023-05-17 14:30:12-05:00", utc(19, 30, 12)},
      {"2023-05-17T14:30:12.5+02:00", utc(12, 30, 12).addingSeconds(0.5)},
      {"2023-05-17t14:30:12", local(2023, 5, 17, 14, 30, 12)},
      {"2023-05-17T14:30:12.250", local(2023, 5, 17, 14, 30, 12).addingSeconds(0.25)},
      // A trailing "Z" names UTC.
      {"2023-05-17T14:30:12Z", utc(14, 30, 12)},
      {"2023-05-17T14:30:12.75z", utc(14, 30, 12).addingSeconds(0.75)},
      {"2023:05:17 14:30Z", utc(14, 30, 0)},
      // A fraction that is not a number counts as none, and is still taken out.
      {"2023-05-17 14:30:12.x", local(2023, 5, 17, 14, 30, 12)},
      {"2023-05-17 14:30:12.5e3", local(2023, 5, 17, 14, 30, 12)},
      // Shorter than 16 characters: never searched for a fraction, so no form fits.
      {"2023:05:17 1.5", std::nullopt},
      {"17.05.2023 14:30", std::nullopt},
      {"2023:05:17 14:30:12 trailing", std::nullopt},
      {"", std::nullopt},
  };
  const auto& parser = DateTimeOriginalParser::sharedInstance();
  for (const auto& c : cases) {
    const auto date = parser.parseISO8601(c.text);
    // ASSERT stops at a mismatch in presence, so c.date is dereferenced below only when the parser
    // also produced a date.
    ASSERT_EQ(date.has_value(), c.date.has_value()) << c.text;
    if (date) {
      // The comparison allows for rounding from adding fractions such as 0.25 to the whole
      // seconds.
      EXPECT_DOUBLE_EQ(date->unixSeconds(), c.date->unixSeconds()) << c.text;
    }
  }
  // The form without fractional seconds also reads a trailing Z as UTC.
  EXPECT_EQ(parser.parseWithoutFractionalSeconds("2023-05-17 14:30:12Z"), utc(14, 30, 12));
}

TEST(DateTimeOriginalParser, AddsSubSeconds) {
  const auto& parser = DateTimeOriginalParser::sharedInstance();
  const Date date = utc(10, 0, 0);
  // The text is taken as digits after a decimal point: "25" adds 0.25 and "5" adds 0.5. Empty
  // text, non-digits or a leading space leave the date as it was.
  EXPECT_EQ(parser.add("25", date), date.addingSeconds(0.25));
  EXPECT_EQ(parser.add("5", date), date.addingSeconds(0.5));
  EXPECT_EQ(parser.add("", date), date);
  EXPECT_EQ(parser.add("abc", date), date);
  EXPECT_EQ(parser.add(" 25", date), date);
}

TEST(UUIDGenerator, LengthsDashesAndNovelty) {
  const auto& generator = UUIDGenerator::sharedInstance();
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string uuid = generator.createUUID();
    ASSERT_EQ(uuid.size(), 36u);
    for (size_t position = 0; position < uuid.size(); ++position) {
      // 32 hex digits plus four dashes at 8, 13, 18 and 23 give the 36 characters checked above.
      const bool dash = position == 8 || position == 13 || position == 18 || position == 23;
      EXPECT_EQ(uuid[position] == '-', dash) << uuid;
      if (!dash) {
        // The cast to unsigned char keeps isxdigit from receiving a negative char value.
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(uuid[position]))) << uuid;
      }
    }
    const std::string plain = generator.stringWithoutDashes();
    ASSERT_EQ(plain.size(), 32u);
    EXPECT_EQ(plain.find('-'), std::string::npos);
    seen.insert(uuid);
    seen.insert(plain);
  }
  // Dashed and plain strings differ in length and can never match each other, so 200 means 100
  // distinct values of each kind.
  EXPECT_EQ(seen.size(), 200u);
}
