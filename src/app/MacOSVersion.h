#pragma once
// Names the running system's release and tells views whether the program shows the dark
// appearance; listeners hear it again half a second after each appearance change. The application
// delegate owns the instance views register with; `singleton()` is a shared one without listeners.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MacOSVersionType.h"

namespace pellora {

class MacOSVersion {
 public:
  static constexpr double listenerDelay = 0.5;
  // Runs the work on the main queue after the delay (the main queue's timer unless told).
  using AfterDelay = std::function<void(double seconds, std::function<void()> work)>;

  // A registered listener; skipped once its owner is gone or when it holds no callback.
  struct WeakDarkModeListenerFuncReference {
    std::weak_ptr<const void> owner;
    std::function<void(bool dark)> reference;
  };

  explicit MacOSVersion(AfterDelay afterDelay = {});
  MacOSVersion(const MacOSVersion&) = delete;
  MacOSVersion& operator=(const MacOSVersion&) = delete;

  static MacOSVersion& singleton();

  const MacOSVersionType currentVersion;
  const std::string internalCurrentLocale;

  // Any thread, without waiting.
  static bool isDarkMode();
  // Calls the listener at once with the current value, then after each change while its owner lives.
  void addDarkModeListener(std::weak_ptr<const void> owner, std::function<void(bool dark)> listener);
  // The appearance may have changed: the listeners hear the value current half a second later.
  void internalDarkModeHasChanged();

 private:
  struct Listeners {
    std::vector<WeakDarkModeListenerFuncReference> darkModeChangeListeners;
  };
  std::shared_ptr<Listeners> listeners_ = std::make_shared<Listeners>();
  AfterDelay afterDelay_;
};

}  // namespace pellora
