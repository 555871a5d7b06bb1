#pragma once
// A region of a view in which the pointer's arrival, movement and departure are reported to the
// view (mouseEntered, mouseMoved, mouseExited), and where the view's cursor is shown.
#include <cstdint>

#include "platform/ui/Geometry.h"

namespace pellora::platform {

namespace trackingOption {
inline constexpr std::uint32_t mouseEnteredAndExited = 0x01;
inline constexpr std::uint32_t mouseMoved = 0x02;
inline constexpr std::uint32_t cursorUpdate = 0x04;
inline constexpr std::uint32_t activeAlways = 0x80;
// The area follows the view's visible bounds; its rectangle is not read.
inline constexpr std::uint32_t inVisibleRect = 0x200;
}  // namespace trackingOption

struct TrackingArea {
  // In the owning view's coordinates.
  Rect rect;
  std::uint32_t options = trackingOption::mouseEnteredAndExited;
};

// The pointer shapes views ask for.
enum class Cursor { arrow, iBeam, pointingHand, openHand, closedHand, crosshair, resizeLeftRight, resizeUpDown, operationNotAllowed };

}  // namespace pellora::platform
