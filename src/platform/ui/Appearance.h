#pragma once
// Light or dark: which value dynamic colours show. Changing it tells the listeners (the backend
// repaints every window; views that pick their own colours refresh them). Main thread.
#include <functional>

namespace pellora::platform {

// The two appearances a view can be given.
enum class AppearanceName { light, dark };

class Appearance {
 public:
  static bool isDark();
  static void setDark(bool dark);

  using Listener = std::function<void(bool dark)>;
  // Returns a token for removeListener.
  static int addListener(Listener listener);
  static void removeListener(int token);

  // While one lives, isDark() answers the given appearance on this thread and dynamic colours
  // resolve to it (a control with an appearance of its own is shown under one); nobody is told.
  class Override {
   public:
    explicit Override(bool dark);
    ~Override();
    Override(const Override&) = delete;
    Override& operator=(const Override&) = delete;

   private:
    int previous_;
  };
};

}  // namespace pellora::platform
