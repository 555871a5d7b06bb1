/*
 * Makes the wrapper, then schedules a timer whose action holds the wrapper strongly. Storing the
 * timer back in the wrapper closes the ownership cycle.
 */
#include "toolkit/variables/SmartTimerWrapper.h"

#include <utility>

namespace pellora {

std::shared_ptr<SmartTimerWrapper> SmartTimerWrapper::wrapTimer(double systemTimeInterval, bool repeats, Block block) {
  auto wrapper = std::make_shared<SmartTimerWrapper>(std::move(block));
  wrapper->timer = platform::RepeatingTimer::schedule(
      systemTimeInterval, repeats, [wrapper](platform::RepeatingTimer& fired) { wrapper->execute(fired); });
  return wrapper;
}

}  // namespace pellora
