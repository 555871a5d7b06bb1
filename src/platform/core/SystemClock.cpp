#include "platform/core/SystemClock.h"

#include <chrono>
#include <mutex>

namespace pellora::platform {
namespace {
std::mutex& sourceMutex() {
  static std::mutex mutex;
  return mutex;
}

std::function<Date()>& replacement() {
  static std::function<Date()> source;
  return source;
}
}  // namespace

Date SystemClock::now() {
  {
    std::lock_guard lock(sourceMutex());
    if (replacement()) return replacement()();
  }
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return Date::fromUnixSeconds(std::chrono::duration<double>(sinceEpoch).count());
}

void SystemClock::replace(std::function<Date()> source) {
  std::lock_guard lock(sourceMutex());
  replacement() = std::move(source);
}

}  // namespace pellora::platform
