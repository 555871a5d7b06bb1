/*
 * Keeps a window's frame in the user defaults as a dictionary of four integers (x, y, width and
 * height) under a key built from the window's autosave name. WindowHost saves it on moves, on
 * resizes, on hiding and on closing. It reads it back the first time the window comes to the
 * front, or when the name changes. A window without a name is never saved or restored.
 */
#include "platform/qt/WindowFrameAutosave.h"

#include "platform/core/UserDefaults.h"
#include "platform/ui/Window.h"

namespace pellora::platform {

std::string WindowFrameAutosave::key(const std::string& name) { return Window::frameAutosaveKey(name); }

void WindowFrameAutosave::save(UserDefaults& defaults, const std::string& name, const QRect& frame) {
  // Nothing is written for an unnamed window, nor for a frame with no area (a width or height of
  // zero or less).
  if (name.empty() || frame.isEmpty()) return;
  defaults.set(key(name), DefaultsValue::Dictionary{{"x", frame.x()},
                                                    {"y", frame.y()},
                                                    {"width", frame.width()},
                                                    {"height", frame.height()}});
}

std::optional<QRect> WindowFrameAutosave::restore(const UserDefaults& defaults, const std::string& name) {
  if (name.empty()) return std::nullopt;
  const auto stored = defaults.dictionary(key(name));
  if (!stored) return std::nullopt;
  // Each of the four entries must be present and hold an integer; one missing or of another kind
  // drops the whole frame rather than filling in a default.
  int values[4];
  const char* names[4] = {"x", "y", "width", "height"};
  for (int index = 0; index < 4; ++index) {
    const auto found = stored->find(names[index]);
    const auto number = found == stored->end() ? std::nullopt : found->second.asInteger();
    if (!number) return std::nullopt;
    values[index] = static_cast<int>(*number);
  }
  const QRect frame(values[0], values[1], values[2], values[3]);
  // A stored frame with no area is refused too, so {x 10, y 20, width 0, height 300} gives
  // nothing.
  if (frame.width() <= 0 || frame.height() <= 0) return std::nullopt;
  return frame;
}

}  // namespace pellora::platform
