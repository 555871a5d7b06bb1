/*
 * Fades view alphas through one static list of running fades, stepped by a repeating timer about
 * every 1/60 s. fadeAlpha replaces any fade of the same view and starts the timer when none runs.
 * Each tick measures the real time since the last tick and hands it to advance, which sets the
 * alphas, drops finished fades and stops the timer once the list is empty. Views are held weakly,
 * so a fade whose view is gone is simply dropped.
 */
#include "platform/ui/ViewAnimation.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/core/RepeatingTimer.h"
#include "platform/ui/View.h"

namespace pellora::platform {

namespace {
struct Fade {
  std::weak_ptr<View> view;
  double from = 0;
  double to = 0;
  double duration = 0;
  double elapsed = 0;
};

struct Running {
  std::vector<Fade> fades;
  std::shared_ptr<RepeatingTimer> timer;
  std::chrono::steady_clock::time_point lastTick;
};

Running& running() {
  static Running state;
  return state;
}

void startTimer() {
  Running& state = running();
  // Only one timer runs at a time; resetting lastTick makes the first tick measure from now rather
  // than from the end of an earlier run.
  if (state.timer != nullptr) return;
  state.lastTick = std::chrono::steady_clock::now();
  state.timer = RepeatingTimer::schedule(1.0 / 60, true, [](RepeatingTimer&) {
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - running().lastTick).count();
    running().lastTick = now;
    ViewAnimation::advance(seconds);
  });
}
}  // namespace

void ViewAnimation::fadeAlpha(View& view, double target, double duration) {
  auto& fades = running().fades;
  std::erase_if(fades, [&view](const Fade& fade) { return fade.view.lock().get() == &view; });
  if (duration <= 0) {
    view.setAlphaValue(target);
    return;
  }
  fades.push_back(Fade{view.weak_from_this(), view.alphaValue(), target, duration, 0});
  startTimer();
}

bool ViewAnimation::isAnimating(const View& view) {
  const auto& fades = running().fades;
  return std::any_of(fades.begin(), fades.end(), [&view](const Fade& fade) { return fade.view.lock().get() == &view; });
}

void ViewAnimation::advance(double seconds) {
  Running& state = running();
  // Setting an alpha may start or end other fades: work on the list as it was.
  std::vector<Fade> fades = std::move(state.fades);
  state.fades.clear();
  std::vector<Fade> going;
  for (Fade& fade : fades) {
    const auto view = fade.view.lock();
    if (view == nullptr) continue;
    fade.elapsed += seconds;
    // fadeAlpha only stores fades with a positive duration, so this never divides by zero.
    // Example: 0 to 1 over 0.5 s gives progress 0.5 and alpha 0.5 after 0.25 s; at 0.6 s progress
    // clamps to 1, alpha lands exactly on 1 and the fade is dropped.
    const double progress = std::min(1.0, fade.elapsed / fade.duration);
    view->setAlphaValue(fade.from + (fade.to - fade.from) * progress);
    if (progress < 1) going.push_back(fade);
  }
  // Fades begun meanwhile take over from these.
  for (Fade& fade : going) {
    const auto view = fade.view.lock();
    if (view != nullptr && !isAnimating(*view)) state.fades.push_back(std::move(fade));
  }
  if (state.fades.empty() && state.timer != nullptr) {
    state.timer->invalidate();
    state.timer = nullptr;
  }
}

}  // namespace pellora::platform
