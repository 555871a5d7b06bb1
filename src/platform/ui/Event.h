#pragma once
// A mouse, scroll or key event as views receive it.
#include <cstdint>
#include <string>

#include "platform/ui/Geometry.h"

namespace pellora::platform {

enum class EventType {
  leftMouseDown,
  leftMouseUp,
  leftMouseDragged,
  rightMouseDown,
  rightMouseUp,
  mouseMoved,
  scrollWheel,
  magnify,
  keyDown,
  keyUp,
};

namespace modifierFlag {
inline constexpr std::uint32_t shift = 1u << 17;
inline constexpr std::uint32_t control = 1u << 18;
inline constexpr std::uint32_t option = 1u << 19;
inline constexpr std::uint32_t command = 1u << 20;
}  // namespace modifierFlag

// Key codes of the keys views look at, numbered as the original platform numbers them.
namespace keyCode {
inline constexpr int returnKey = 36;
inline constexpr int tab = 48;
inline constexpr int space = 49;
inline constexpr int deleteBackward = 51;
inline constexpr int escape = 53;
inline constexpr int enter = 76;
inline constexpr int home = 115;
inline constexpr int pageUp = 116;
inline constexpr int deleteForward = 117;
inline constexpr int end = 119;
inline constexpr int pageDown = 121;
inline constexpr int leftArrow = 123;
inline constexpr int rightArrow = 124;
inline constexpr int downArrow = 125;
inline constexpr int upArrow = 126;
inline constexpr int unknown = -1;
}  // namespace keyCode

struct Event {
  EventType type = EventType::mouseMoved;
  // In the window's content coordinates: origin bottom left, y up.
  Point locationInWindow;
  std::uint32_t modifierFlags = 0;
  int clickCount = 0;
  // Scroll wheel: points to move the content by (positive: towards the top and the left).
  double scrollingDeltaX = 0;
  double scrollingDeltaY = 0;
  // Pinch: the change of size, as a fraction (0.1: a tenth larger; negative: smaller).
  double magnification = 0;
  // Keys: the typed text (UTF-8) and the key's code.
  std::string characters;
  // The key's text without Command, Control or Option ("a" for Ctrl-A; "A" with Shift).
  std::string charactersIgnoringModifiers;
  int keyCode = keyCode::unknown;
};

}  // namespace pellora::platform
