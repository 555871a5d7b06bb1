#pragma once
// The wall clock behind Date::now(). Tests replace it with a function of their own.
#include <functional>

#include "platform/core/Date.h"

namespace pellora::platform {

class SystemClock {
 public:
  static Date now();
  // Makes now() answer `source()`; an empty function puts the real clock back.
  static void replace(std::function<Date()> source);
};

}  // namespace pellora::platform
