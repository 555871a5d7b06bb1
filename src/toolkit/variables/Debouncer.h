#pragma once
// Collapses a burst of requests into one: only the latest action runs, on the main queue, `delay`
// seconds after the request that scheduled it. An action still waiting when the debouncer goes
// never runs: it may use what the debouncer's owner held.
#include <functional>
#include <memory>

#include "platform/core/WorkItem.h"

namespace pellora {

class Debouncer {
 public:
  explicit Debouncer(double delay) : delay(delay) {}
  ~Debouncer();
  Debouncer(const Debouncer&) = delete;
  Debouncer& operator=(const Debouncer&) = delete;

  // On the main thread: cancels the action still waiting and schedules this one.
  void run(std::function<void()> action);

 private:
  const double delay;
  std::shared_ptr<platform::WorkItem> workItem;
};

}  // namespace pellora
