/*
 * Reports clock time as a straight-line map of system time, anchored when first asked: the
 * anchor's clock time plus the system seconds elapsed since then, times the rate. Timers given in
 * clock time have their interval turned into system seconds before scheduling. Timers given in
 * system time pass through unchanged.
 */
#include "toolkit/variables/Clock.h"

#include <utility>

namespace pellora {
namespace {
// Where the clock stood against the system clock when first asked, and how fast it runs.
struct InternalClock {
  double systemTime;
  double clockTime;
  double rate;
};

const InternalClock& internalClock() {
  // A function-local static, so the anchor is made once, on first use, even across threads.
  static const InternalClock clock = [] {
    const double systemNow = platform::Date::now().timeIntervalSinceReferenceDate;
    return InternalClock{systemNow, systemNow, 1.0};
  }();
  return clock;
}
}  // namespace

double Clock::now() {
  const InternalClock& clock = internalClock();
  // With rate 2, five system seconds after the anchor would read as the anchor's clock time plus
  // 10.
  return clock.clockTime + (platform::Date::now().timeIntervalSinceReferenceDate - clock.systemTime) * clock.rate;
}

platform::Date Clock::nowAsDate() { return platform::Date{now()}; }

// Inverse of the rate: with rate 2, a 10-second clock duration would be 5 system seconds.
double Clock::translateDurationForSystemClock(double duration) { return duration / internalClock().rate; }

std::shared_ptr<SmartTimerWrapper> Clock::timerWithSimulatedTimeInterval(double interval, bool repeats,
                                                                         SmartTimerWrapper::Block block) {
  return SmartTimerWrapper::wrapTimer(translateDurationForSystemClock(interval), repeats, std::move(block));
}

std::shared_ptr<SmartTimerWrapper> Clock::timerWithSystemTimeInterval(double interval, bool repeats,
                                                                      SmartTimerWrapper::Block block) {
  return SmartTimerWrapper::wrapTimer(interval, repeats, std::move(block));
}

}  // namespace pellora
