#pragma once
// When the status line's polling may stop: both engines idle and the text unchanged, confirmed by
// a progress read that started after the wake-up signal was armed, so that no change made before
// the arming is missed and every change after it wakes the line again.
#include <cstdint>
#include <optional>

namespace pellora {

class StatusLineRest {
 public:
  // After each tick; true when the polling may stop now (the signal stays armed for the wake-up).
  bool mayRest(bool idleAndUnchanged, std::uint64_t completedReads);
  // The polling goes on (or starts again): the next rest is decided afresh, the signal disarmed.
  void reset();

 private:
  std::optional<std::uint64_t> restAfterReads_;
};

}  // namespace pellora
