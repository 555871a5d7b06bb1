#pragma once
// A timer on the main loop that calls a closure on each tick, also while a menu is tracking (the
// main loop services timers in nested loops). The scheduled timer holds the wrapper and the wrapper
// the timer, so a repeating timer lives until it is invalidated: to stop it, invalidate `timer` and
// drop the wrapper.
#include <functional>
#include <memory>

#include "platform/core/RepeatingTimer.h"

namespace pellora {

class SmartTimerWrapper {
 public:
  using Block = std::function<void(platform::RepeatingTimer& timer)>;

  // Any thread; the block runs on the main thread.
  static std::shared_ptr<SmartTimerWrapper> wrapTimer(double systemTimeInterval, bool repeats, Block block);

  explicit SmartTimerWrapper(Block block) : block(std::move(block)) {}
  SmartTimerWrapper(const SmartTimerWrapper&) = delete;
  SmartTimerWrapper& operator=(const SmartTimerWrapper&) = delete;

  // The timer's action: calls the block with the timer that fired.
  void execute(platform::RepeatingTimer& firedTimer) { block(firedTimer); }

  std::shared_ptr<platform::RepeatingTimer> timer;

 private:
  const Block block;
};

}  // namespace pellora
