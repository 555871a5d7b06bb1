#pragma once
// Waiting in the Qt tests of the editors: the event loop runs until a condition holds, never for a
// set time; the limit only ends a test that would otherwise hang.
#include <QCoreApplication>

#include <chrono>
#include <functional>

namespace pellora::testing {

inline bool waitUntil(const std::function<bool()>& condition) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

}  // namespace pellora::testing
