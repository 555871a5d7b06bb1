/*
 * Keeps the process-wide dark flag and a per-thread override that isDark() prefers over it. It
 * also keeps token-keyed listeners, which are told when setDark really changes the flag.
 */
#include "platform/ui/Appearance.h"

#include <atomic>
#include <cassert>
#include <map>

#include "platform/core/MainQueue.h"

namespace pellora::platform {

namespace {
std::atomic<bool> dark{false};
// -1: no override on this thread; else 0 light, 1 dark.
thread_local int overridden = -1;

struct Listeners {
  int next = 1;
  std::map<int, Appearance::Listener> byToken;
};

Listeners& listeners() {
  static Listeners shared;
  return shared;
}
}  // namespace

bool Appearance::isDark() { return overridden >= 0 ? overridden == 1 : dark.load(); }

// Overrides nest: each saves the thread's value before it and restores it on destruction, so they
// unwind in reverse order.
Appearance::Override::Override(bool isDark) : previous_(overridden) { overridden = isDark ? 1 : 0; }

Appearance::Override::~Override() { overridden = previous_; }

void Appearance::setDark(bool newValue) {
  assert(MainQueue::isMainThread());
  // exchange stores the new value and returns the old one, so setting the current value again
  // tells nobody.
  if (dark.exchange(newValue) == newValue) return;
  // A listener may remove itself or add others while it runs.
  const auto current = listeners().byToken;
  // The loop runs over a copy. The count check skips a listener that an earlier one removed in
  // this pass; listeners added during the pass only hear the next change.
  for (const auto& [token, listener] : current) {
    if (listeners().byToken.count(token) != 0) listener(newValue);
  }
}

int Appearance::addListener(Listener listener) {
  Listeners& all = listeners();
  const int token = all.next++;
  all.byToken.emplace(token, std::move(listener));
  return token;
}

void Appearance::removeListener(int token) { listeners().byToken.erase(token); }

}  // namespace pellora::platform
