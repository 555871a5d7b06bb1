#pragma once
// Fades of a view's alpha over a duration, stepped about sixty times a second by a main-loop timer
// while any runs. A new fade of a view takes over from the one running, from the alpha reached.
#include <memory>

namespace pellora::platform {

class View;

class ViewAnimation {
 public:
  // From the view's alpha now to `target` in `duration` seconds; at once when not positive.
  static void fadeAlpha(View& view, double target, double duration);
  static bool isAnimating(const View& view);
  // Moves every fade on by that many seconds; the timer calls it, and tests do.
  static void advance(double seconds);
};

}  // namespace pellora::platform
