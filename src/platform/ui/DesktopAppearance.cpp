/*
 * Resolves light or dark from the environment variable, then the stored setting, then the
 * desktop's last report, and pushes the result to Appearance and to each theme observer in order.
 */
#include "platform/ui/DesktopAppearance.h"

#include <cstdlib>

#include "platform/core/UserDefaults.h"
#include "platform/ui/Appearance.h"

namespace pellora::platform {

namespace {
std::optional<bool> darkNamed(const std::string& name) {
  // Any name other than exactly "dark" or "light" gives no choice, so the lookup falls through to
  // the next source.
  if (name == "dark") return true;
  if (name == "light") return false;
  return std::nullopt;
}
}  // namespace

DesktopAppearance& DesktopAppearance::shared() {
  static DesktopAppearance appearance;
  return appearance;
}

std::optional<bool> DesktopAppearance::chosenDark() {
  if (const char* variable = std::getenv("PELLORA_APPEARANCE"); variable != nullptr) {
    if (const auto chosen = darkNamed(variable)) return chosen;
  }
  return darkNamed(UserDefaults::standard().string(settingKey).value_or(std::string()));
}

bool DesktopAppearance::effectiveDark() const { return chosenDark().value_or(desktopDark_); }

void DesktopAppearance::desktopChanged(bool dark) {
  desktopDark_ = dark;
  apply();
}

void DesktopAppearance::apply() {
  Appearance::setDark(effectiveDark());
  // Iterates a copy, so an observer added while notifying is not called this round and the loop
  // stays valid.
  const auto observers = observers_;
  for (const auto& observer : observers) observer();
}

}  // namespace pellora::platform
