/*
 * Sets up the appearance service: the release is fixed to the later, unknown one, the user's
 * language is read once, and a desktop theme observer forwards each change. Listeners sit in a
 * shared block that every queued notification holds only weakly, so a notification that arrives
 * after the instance is gone does nothing.
 */
#include "app/MacOSVersion.h"

#include "platform/core/LocalizedStrings.h"
#include "platform/core/MainQueue.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/DesktopAppearance.h"

namespace pellora {

// There are no release numbers of the original system here: (0, 0) is a later, unknown release.
MacOSVersion::MacOSVersion(AfterDelay afterDelay)
    : currentVersion(macOSVersionTypeFor(0, 0)),
      internalCurrentLocale(platform::LocalizedStrings::userLanguage()),
      afterDelay_(std::move(afterDelay)) {
  // Without an injected scheduler, delayed work goes to the main queue's timer; a caller may pass
  // one that runs the work differently.
  if (!afterDelay_) {
    afterDelay_ = [](double seconds, std::function<void()> work) { platform::MainQueue::asyncAfter(seconds, std::move(work)); };
  }
  platform::DesktopAppearance::shared().addThemeObserver([weak = std::weak_ptr<Listeners>(listeners_), this] {
    if (!weak.expired()) internalDarkModeHasChanged();
  });
}

MacOSVersion& MacOSVersion::singleton() {
  static MacOSVersion shared;
  return shared;
}

bool MacOSVersion::isDarkMode() { return platform::Appearance::isDark(); }

void MacOSVersion::addDarkModeListener(std::weak_ptr<const void> owner, std::function<void(bool dark)> listener) {
  // The listener is called at once, before it is stored, so its owner starts with the current
  // value.
  if (listener) listener(isDarkMode());
  listeners_->darkModeChangeListeners.push_back({std::move(owner), std::move(listener)});
}

void MacOSVersion::internalDarkModeHasChanged() {
  // The appearance is read only when the delay ends, so each notification delivers the value
  // current then, not the one at the change.
  afterDelay_(listenerDelay, [weak = std::weak_ptr<Listeners>(listeners_)] {
    const auto listeners = weak.lock();
    if (listeners == nullptr) return;
    const bool dark = isDarkMode();
    // A listener may register another: walk a copy.
    const auto entries = listeners->darkModeChangeListeners;
    for (const auto& entry : entries) {
      if (entry.reference && !entry.owner.expired()) entry.reference(dark);
    }
  });
}

}  // namespace pellora
