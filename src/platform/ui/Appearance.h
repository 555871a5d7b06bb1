#pragma once
// Light or dark: which value dynamic colours show. Changing it tells the listeners (the backend
// repaints every window; views that pick their own colours refresh them). Main thread.
#include <functional>

namespace pellora::platform {

class Appearance {
 public:
  static bool isDark();
  static void setDark(bool dark);

  using Listener = std::function<void(bool dark)>;
  // Returns a token for removeListener.
  static int addListener(Listener listener);
  static void removeListener(int token);
};

}  // namespace pellora::platform
