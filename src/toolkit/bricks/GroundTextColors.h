#pragma once
// Text colours for text drawn straight on a ground of its own colour (the parameter column's gold,
// the pinned panel's orange) rather than on the window's background. The ink comes from the
// ground, not from the window's appearance: the label colour of whichever appearance reads better
// on the ground, its alpha raised where needed until the text reaches 4.5:1 against the ground.
// A ground that follows the appearance gives a colour that follows it too.
#include "platform/ui/Color.h"

namespace pellora {

class GroundTextColors {
 public:
  GroundTextColors() = delete;

  static constexpr double minimumContrast = 4.5;

  // The label and the secondary label colour on the ground.
  static platform::Color label(const platform::Color& ground);
  static platform::Color secondaryLabel(const platform::Color& ground);

  // `text` (any system or plain colour) made readable on the ground, as above.
  static platform::Color readable(const platform::Color& text, const platform::Color& ground);

  // The contrast ratio (1 to 21) of two opaque colours.
  static double contrast(const platform::Color& a, const platform::Color& b);
};

}  // namespace pellora
