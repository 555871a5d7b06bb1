#pragma once
// What runs the main queue's work on the main thread: the Qt event loop in the program,
// a PumpedMainExecutor in tests. Installed through MainQueue::install.
#include <functional>

namespace pellora::platform {

class MainExecutor {
 public:
  virtual ~MainExecutor() = default;
  // Runs `work` on the main thread soon, after the work posted before it.
  virtual void post(std::function<void()> work) = 0;
  // Runs `work` on the main thread once `seconds` have passed.
  virtual void postAfter(double seconds, std::function<void()> work) = 0;
};

}  // namespace pellora::platform
