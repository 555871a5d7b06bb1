#pragma once
// A file's extended attributes (names such as "user.xdg.tags"). Failures are values: nothing, or
// false with a message.
#include <optional>
#include <string>
#include <vector>

namespace pellora::platform {

class ExtendedAttributes {
 public:
  static std::optional<std::vector<std::string>> names(const std::string& path, std::string* error = nullptr);
  // Nothing when the attribute is absent or cannot be read.
  static std::optional<std::string> get(const std::string& path, const std::string& name, std::string* error = nullptr);
  static bool set(const std::string& path, const std::string& name, const std::string& value, std::string* error = nullptr);
  static bool remove(const std::string& path, const std::string& name, std::string* error = nullptr);
};

}  // namespace pellora::platform
