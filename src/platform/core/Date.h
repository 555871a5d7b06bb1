#pragma once
// A moment in time: seconds since the reference date, 1 January 2001 00:00:00 UTC.
#include <compare>

namespace pellora::platform {

struct Date {
  double timeIntervalSinceReferenceDate = 0;

  // Seconds from 1970-01-01 UTC (the Unix epoch) to the reference date.
  static constexpr double referenceDateSinceUnixEpoch = 978307200.0;

  // Now, as the SystemClock tells it.
  static Date now();
  // 0001-01-01 00:00:00 UTC: the date that stands for "no date".
  static constexpr Date distantPast() { return Date{-63114076800.0}; }
  static constexpr Date fromUnixSeconds(double seconds) { return Date{seconds - referenceDateSinceUnixEpoch}; }

  constexpr double unixSeconds() const { return timeIntervalSinceReferenceDate + referenceDateSinceUnixEpoch; }
  constexpr Date addingSeconds(double seconds) const { return Date{timeIntervalSinceReferenceDate + seconds}; }
  constexpr auto operator<=>(const Date&) const = default;
};

}  // namespace pellora::platform
