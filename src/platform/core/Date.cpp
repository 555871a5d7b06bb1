/*
 * Date::now takes the current moment from SystemClock.
 */
#include "platform/core/Date.h"

#include "platform/core/SystemClock.h"

namespace pellora::platform {

Date Date::now() { return SystemClock::now(); }

}  // namespace pellora::platform
