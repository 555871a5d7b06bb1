#include "app/StatusLineRest.h"

#include "platform/core/ActivitySignal.h"

namespace pellora {

bool StatusLineRest::mayRest(bool idleAndUnchanged, std::uint64_t completedReads) {
  if (!idleAndUnchanged) {
    reset();
    return false;
  }
  if (!restAfterReads_) {
    platform::ActivitySignal::arm();
    // The read under way may have begun before the arming; the one after it has not.
    restAfterReads_ = completedReads + 2;
    return false;
  }
  if (!platform::ActivitySignal::isArmed()) {  // raised meanwhile: something changed
    reset();
    return false;
  }
  return completedReads >= *restAfterReads_;
}

void StatusLineRest::reset() {
  restAfterReads_.reset();
  platform::ActivitySignal::disarm();
}

}  // namespace pellora
