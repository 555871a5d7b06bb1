#pragma once
// Where light or dark comes from: PELLORA_APPEARANCE ("dark" or "light") first, then the stored
// setting "appearance" ("dark" or "light"), else the desktop's own choice, which the backend reports
// whenever the desktop's theme or palette changes. Applying it sets Appearance and tells the
// theme observers (the program's appearance service). Main thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pellora::platform {

class DesktopAppearance {
 public:
  static constexpr const char* settingKey = "appearance";

  static DesktopAppearance& shared();

  // The desktop's light or dark, as the backend sees it now.
  void desktopChanged(bool dark);
  bool desktopIsDark() const { return desktopDark_; }
  // What the environment variable or the stored setting asks for, if anything.
  static std::optional<bool> chosenDark();
  bool effectiveDark() const;
  // Sets Appearance to the effective value and tells the observers.
  void apply();

  // Called after each change the desktop or the setting reports; never removed.
  void addThemeObserver(std::function<void()> observer) { observers_.push_back(std::move(observer)); }

 private:
  bool desktopDark_ = false;
  std::vector<std::function<void()>> observers_;
};

}  // namespace pellora::platform
