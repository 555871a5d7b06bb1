#pragma once
// A view behind which the original platform blurs the window's background. Here it only keeps its
// properties and shows its subviews; it draws nothing of its own.
#include <string>

#include "platform/ui/View.h"

namespace pellora::platform {

enum class VisualEffectMaterial { appearanceBased = 0, light = 1, dark = 2, titlebar = 3, selection = 4, menu = 5,
                                  popover = 6, sidebar = 7, underWindowBackground = 21 };
enum class VisualEffectState { followsWindowActiveState = 0, active = 1, inactive = 2 };
enum class VisualEffectBlendingMode { behindWindow = 0, withinWindow = 1 };

class VisualEffectView : public View {
 public:
  static constexpr const char* vibrantDarkAppearance = "NSAppearanceNameVibrantDark";

  explicit VisualEffectView(const Rect& frame = Rect()) : View(frame) {}
  std::string_view className() const override { return "NSVisualEffectView"; }

  VisualEffectMaterial material = VisualEffectMaterial::appearanceBased;
  VisualEffectState state = VisualEffectState::followsWindowActiveState;
  VisualEffectBlendingMode blendingMode = VisualEffectBlendingMode::behindWindow;
  // The name of the appearance asked for; empty: the window's.
  std::string appearanceName;
};

}  // namespace pellora::platform
