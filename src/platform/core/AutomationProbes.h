#pragma once
// Texts the program offers for checking by its automation channel (which is off unless asked
// for): each is a name and a function that reads the text now, on the main thread. The program
// registers them as it makes what they read; the channel reads them by name.
#include <functional>
#include <optional>
#include <string>

namespace pellora::platform {

class AutomationProbes {
 public:
  // A later registration under the same name replaces the earlier one.
  static void add(const std::string& name, std::function<std::string()> read);
  static void remove(const std::string& name);
  // The text now, or none for a name nobody registered.
  static std::optional<std::string> read(const std::string& name);
};

}  // namespace pellora::platform
