/*
 * Answers the time from the replacement function when one is set, and from the system clock
 * otherwise. A mutex guards the replacement so that tests can swap it while other threads read the
 * time.
 */
#include "platform/core/SystemClock.h"

#include <chrono>
#include <mutex>

namespace pellora::platform {
namespace {
std::mutex& sourceMutex() {
  static auto* mutex = new std::mutex();  // kept to the end: other threads may ask the time during exit
  return *mutex;
}

std::function<Date()>& replacement() {
  // Never destroyed, like the mutex, so now() can still read it during exit.
  static auto* source = new std::function<Date()>();
  return *source;
}
}  // namespace

Date SystemClock::now() {
  {
    std::lock_guard lock(sourceMutex());
    if (replacement()) return replacement()();
  }
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  // A double duration keeps the fractional part of the seconds.
  return Date::fromUnixSeconds(std::chrono::duration<double>(sinceEpoch).count());
}

void SystemClock::replace(std::function<Date()> source) {
  std::lock_guard lock(sourceMutex());
  replacement() = std::move(source);
}

}  // namespace pellora::platform
