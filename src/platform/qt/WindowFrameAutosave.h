#pragma once
// A window's frame kept in the user defaults under its autosave name, between runs.
#include <QRect>
#include <optional>
#include <string>

namespace pellora::platform {

class UserDefaults;

class WindowFrameAutosave {
 public:
  // The key the frame of the window named `name` is kept under.
  static std::string key(const std::string& name);
  static void save(UserDefaults& defaults, const std::string& name, const QRect& frame);
  // The saved frame; nothing when none was saved or what is stored is not a frame.
  static std::optional<QRect> restore(const UserDefaults& defaults, const std::string& name);
};

}  // namespace pellora::platform
