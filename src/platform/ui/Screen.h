#pragma once
// The screens the desktop shows: for now what drawing needs to know of the main one.
#include <functional>
#include <optional>

namespace pellora::platform {

class Screen {
 public:
  // Pixels a point on the main screen; nothing without a screen (headless).
  static std::optional<double> mainBackingScaleFactor();
  // Installed by the backend.
  static void installMainScaleProvider(std::function<std::optional<double>()> provider);
};

}  // namespace pellora::platform
