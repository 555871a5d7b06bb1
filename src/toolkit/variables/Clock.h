#pragma once
// The toolkit's time source: seconds since the reference date (1 January 2001, UTC), running at a
// fixed rate to system time (always 1 here), and timers whose interval is given in clock time.
#include <memory>

#include "platform/core/Date.h"
#include "toolkit/variables/SmartTimerWrapper.h"

namespace pellora {

class Clock {
 public:
  Clock() = delete;

  static double now();
  static platform::Date nowAsDate();
  // A clock duration expressed in system seconds.
  static double translateDurationForSystemClock(double duration);

  static std::shared_ptr<SmartTimerWrapper> timerWithSimulatedTimeInterval(double interval, bool repeats,
                                                                           SmartTimerWrapper::Block block);
  static std::shared_ptr<SmartTimerWrapper> timerWithSystemTimeInterval(double interval, bool repeats,
                                                                        SmartTimerWrapper::Block block);
};

}  // namespace pellora
