#pragma once
// A wake-up call for a view that polls background progress and rests while nothing changes: work
// on any thread raises the signal when it may change what the view shows; once armed (by the view,
// as it goes to rest), the first raise calls the listener on the main queue and disarms. A raise
// while disarmed costs one relaxed atomic load.
#include <atomic>
#include <functional>

namespace pellora::platform {

class ActivitySignal {
 public:
  // Any thread.
  static void raise();
  // Main thread: the listener called after the first raise once armed (one listener; a later one
  // replaces it, an empty one removes it).
  static void setListener(std::function<void()> listener);
  static void arm();
  static void disarm();
  static bool isArmed();
};

}  // namespace pellora::platform
