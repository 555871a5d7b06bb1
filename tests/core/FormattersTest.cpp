// The date, number and byte-count formatters.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/ByteCountFormatter.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/NumberFormatter.h"

using namespace pellora::platform;

namespace {
// 2023-05-17 14:30:12 UTC
const Date may17 = Date::fromUnixSeconds(1684333812);
}  // namespace

TEST(DateFormatter, FixedPatternsFormatAndParseWholeStrings) {
  // ZZZZZ writes UTC as "Z" and reads an offset such as +02:00, so 16:30:12+02:00 is the same
  // moment as 14:30:12Z.
  const auto utc = DateFormatter::withPattern("yyyy:MM:dd HH:mm:ssZZZZZ", "en_US_POSIX", "UTC");
  EXPECT_EQ(utc.string(may17), "2023:05:17 14:30:12Z");
  EXPECT_EQ(utc.date("2023:05:17 16:30:12+02:00"), may17);
  EXPECT_EQ(utc.date("2023:05:17 14:30:12Z"), may17);
  EXPECT_FALSE(utc.date("2023:05:17 14:30:12"));          // the offset is part of the pattern
  EXPECT_FALSE(utc.date("2023:05:17 14:30:12+02:00 x"));  // nothing may be left over
  EXPECT_FALSE(utc.date(""));

  const auto berlin = DateFormatter::withPattern("yyyy-MM-dd HH:mm", "en_US", "Europe/Berlin");
  // Without an offset in the pattern, the formatter's zone applies: 16:30 in Berlin in May is
  // 14:30 UTC, which is 12 seconds before may17 because the pattern has no seconds.
  EXPECT_EQ(berlin.date("2023-05-17 16:30"), may17.addingSeconds(-12));
  EXPECT_FALSE(berlin.date("2023-05-17 16:30:12"));
  EXPECT_FALSE(berlin.date("2023-13-17 16:30"));  // strict: no month 13

  EXPECT_EQ(DateFormatter::withPattern("yyyy-MM-dd HH:mm:ss", "de", "UTC").string(may17), "2023-05-17 14:30:12");
  // hh with a gives the 12 hour clock: 14:30 is written 02:30 PM.
  EXPECT_EQ(DateFormatter::withPattern("yyyy-MM-dd hh:mm:ss a", "us", "UTC").string(may17), "2023-05-17 02:30:12 PM");
}

// Only pieces of the text are checked: the English medium date with a 12 hour time, and the German
// dotted date with Berlin time two hours after UTC.
TEST(DateFormatter, StylesFollowLocaleAndZone) {
  const DateFormatter english(DateFormatter::Style::mediumStyle, DateFormatter::Style::shortStyle, "en_US", "UTC");
  const std::string text = english.string(may17);
  EXPECT_NE(text.find("May 17, 2023"), std::string::npos) << text;
  EXPECT_NE(text.find("2:30"), std::string::npos) << text;
  const DateFormatter german(DateFormatter::Style::mediumStyle, DateFormatter::Style::shortStyle, "de_DE", "Europe/Berlin");
  EXPECT_NE(german.string(may17).find("17.05.2023"), std::string::npos) << german.string(may17);
  EXPECT_NE(german.string(may17).find("16:30"), std::string::npos) << german.string(may17);
  EXPECT_FALSE(DateFormatter::mediumDateShortTime().string(may17).empty());
}

// One formatter is used from four threads at once; each thread turns 300 dates, one day apart from
// the other threads, into text and back, and every date that does not come back equal is counted.
TEST(DateFormatter, SharedBetweenThreads) {
  const auto formatter = DateFormatter::withPattern("yyyy-MM-dd HH:mm:ss", "en_US_POSIX", "UTC");
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 300; ++i) {
        const Date date = may17.addingSeconds(t * 86400 + i);
        if (formatter.date(formatter.string(date)) != date) ++wrong;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

// Each pattern is compared with itself plus a quoted apostrophe, which formats as one apostrophe,
// so the numeric text plus "'" must equal the reference. This is checked across locales with other
// digits and calendars and zones with half hour offsets, on random dates from a fixed seed so
// every run tests the same dates.
TEST(DateFormatter, NumericPatternsWriteWhatICUWrites) {
  // A quoted literal at the end keeps a pattern on ICU's own path: the reference.
  std::mt19937_64 random(1214);
  std::uniform_real_distribution<double> seconds(-13e9, 253e9);  // years 1558 to 9987
  for (const char* pattern : {"yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd hh:mm:ss a", "d.M.yyyy h:m:s"}) {
    for (const char* locale : {"", "de", "us", "en_US", "ar_EG", "th_TH@calendar=buddhist", "fa_IR"}) {
      for (const char* zone : {"UTC", "Europe/Berlin", "America/St_Johns", "Asia/Kolkata", "Australia/Lord_Howe"}) {
        const auto numeric = DateFormatter::withPattern(pattern, locale, zone);
        const auto reference = DateFormatter::withPattern(std::string(pattern) + "''", locale, zone);
        for (int i = 0; i < 200; ++i) {
          // Dates are cut down to whole milliseconds.
          const Date date = Date::fromUnixSeconds(std::floor(seconds(random) * 1000) / 1000);
          ASSERT_EQ(numeric.string(date) + "'", reference.string(date))
              << pattern << " " << locale << " " << zone << " " << date.unixSeconds();
        }
      }
    }
  }
}

TEST(Date, DistantPastAndReferenceDate) {
  // distantPast formats as year 1, and 978307200 Unix seconds is the reference date itself, so its
  // interval is 0.
  EXPECT_EQ(DateFormatter::withPattern("yyyy-MM-dd HH:mm:ss", "en_US_POSIX", "UTC").string(Date::distantPast()),
            "0001-01-01 00:00:00");
  EXPECT_EQ(Date::fromUnixSeconds(978307200).timeIntervalSinceReferenceDate, 0);
  EXPECT_LT(Date::distantPast(), Date::fromUnixSeconds(-1e10));
}

// A default formatter writes no fraction, so 1234.6 rounds to 1235; with at most one fraction
// digit a trailing zero is dropped and 125.0 reads "125".
TEST(NumberFormatter, SeparatorsAndFractionDigits) {
  NumberFormatter plain;
  EXPECT_EQ(plain.string(1234.6), "1235");
  NumberFormatter oneDecimal;  // as the Spotlight duration uses it
  oneDecimal.setDecimalSeparator(".");
  oneDecimal.setGroupingSeparator(",");
  oneDecimal.setMaximumFractionDigits(1);
  EXPECT_EQ(oneDecimal.string(125.46), "125.5");
  EXPECT_EQ(oneDecimal.string(125.0), "125");
  EXPECT_EQ(oneDecimal.string(0.25), "0.2");  // half to even
  // -3.75 also rounds half to even, to -3.8, since 8 is even.
  EXPECT_EQ(oneDecimal.string(-3.75), "-3.8");
  NumberFormatter grouped;
  grouped.setDecimalSeparator(",");
  grouped.setGroupingSeparator(".");
  grouped.setUsesGroupingSeparator(true);
  grouped.setMinimumFractionDigits(2);
  grouped.setMaximumFractionDigits(2);
  // Grouping puts a separator every three digits, and two fraction digits round .891 to .89.
  EXPECT_EQ(grouped.string(1234567.891), "1.234.567,89");
}

// A kilobyte is 1024 bytes, and a size is rounded up to the digits shown: the text reads as the
// size counted in that unit (2,181 bytes are 3 KB both ways).
TEST(ByteCountFormatter, FileStyleTable) {
  // Below 1000 bytes the count is written in bytes, and 1000 already reads 1 KB. 1,022,976 bytes
  // are exactly 999 KB, and one byte more rounds up past 999 into 1 MB. MB rounds up to one
  // decimal and GB to two, so one byte over 1 GB reads 1.01 GB. Negative counts keep their sign
  // and round away from zero, so -2181 gives "-3 KB".
  const std::pair<int64_t, const char*> cases[] = {
      {0, "Zero KB"},          {1, "1 byte"},          {2, "2 bytes"},           {999, "999 bytes"},
      {1000, "1 KB"},          {1024, "1 KB"},         {1025, "2 KB"},           {2048, "2 KB"},
      {2181, "3 KB"},          {1'022'976, "999 KB"},  {1'022'977, "1 MB"},      {1'048'576, "1 MB"},
      {1'048'577, "1.1 MB"},   {1'572'864, "1.5 MB"},  {1'073'741'824, "1 GB"},  {1'320'702'443, "1.23 GB"},
      {5'368'709'120, "5 GB"}, {1'073'741'825, "1.01 GB"}, {2'748'779'069'440, "2.5 TB"},
      {1'125'899'906'842'624, "1 PB"}, {INT64_MAX, "8 EB"}, {-2048, "-2 KB"}, {-2181, "-3 KB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(ByteCountFormatter::string(bytes, "en_US"), text) << bytes;
  // de_DE writes the decimal with a comma.
  EXPECT_EQ(ByteCountFormatter::string(1'572'864, "de_DE"), "1,5 MB");
  // The text's number is the size counted in its unit, so every place that shows a size in KB or MB
  // reads the same.
  for (const std::int64_t bytes : {1000, 1025, 2181, 1'022'976}) {
    // unitsRoundedUp counts whole units rounded up: 2181 / 1024 is about 2.13, which gives 3.
    EXPECT_EQ(ByteCountFormatter::string(bytes, "en_US"),
              std::to_string(ByteCountFormatter::unitsRoundedUp(bytes, ByteCountFormatter::kilobyte)) + " KB");
  }
  // The same in MB and beyond, with the text's decimals: 1,048,577 bytes are "1.1 MB" and 1.1 in MB.
  for (const std::int64_t bytes : {1'022'977LL, 1'048'576LL, 1'048'577LL, 1'572'864LL, 500'000'000LL}) {
    const std::string text = ByteCountFormatter::string(bytes, "en_US");
    EXPECT_EQ(text, ByteCountFormatter::countInUnit(bytes, ByteCountFormatter::megabyte) + " MB") << bytes;
  }
  // A gigabyte is 1024 × 1024 × 1024 bytes.
  const std::int64_t gigabyte = ByteCountFormatter::megabyte * ByteCountFormatter::kilobyte;
  EXPECT_EQ(ByteCountFormatter::string(1'320'702'443, "en_US"), ByteCountFormatter::countInUnit(1'320'702'443, gigabyte) + " GB");
  EXPECT_EQ(ByteCountFormatter::countInUnit(2181, ByteCountFormatter::kilobyte), "3");
  // In MB, 2181 bytes are about 0.002, which rounds up to 0.1 at one decimal.
  EXPECT_EQ(ByteCountFormatter::countInUnit(2181, ByteCountFormatter::megabyte), "0.1");
  EXPECT_EQ(ByteCountFormatter::countInUnit(0, ByteCountFormatter::megabyte), "0");
  // A negative count keeps its sign, and its size is rounded up as for its positive mirror.
  EXPECT_EQ(ByteCountFormatter::countInUnit(-1'048'577, ByteCountFormatter::megabyte), "-1.1");
  EXPECT_EQ(ByteCountFormatter::unitsRoundedUp(1'048'577, ByteCountFormatter::megabyte), 2);
  // The third argument gives the decimals: with one decimal the result counts tenths, so 1,048,577
  // bytes give 11, that is 1.1 MB.
  EXPECT_EQ(ByteCountFormatter::unitsRoundedUp(1'048'577, ByteCountFormatter::megabyte, 1), 11);
  EXPECT_EQ(ByteCountFormatter::unitsRoundedUp(0, ByteCountFormatter::kilobyte), 0);
}
