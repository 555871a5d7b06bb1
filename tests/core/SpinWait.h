#pragma once
// Waiting, on a thread that pumps no queue, for what other threads do: the condition is asked again
// and again, never for a set time; the limit only turns a hang into a failure.
#include <chrono>
#include <functional>
#include <thread>

namespace pellora::testing {

inline bool spinUntil(const std::function<bool()>& condition, double limitSeconds = 60) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}

}  // namespace pellora::testing
