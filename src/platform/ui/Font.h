#pragma once
// A font as drawing asks for it: a family (empty: the system font), a size in points, and weight.
#include <string>

namespace pellora::platform {

struct Font {
  std::string family;
  double pointSize = 13;
  bool bold = false;

  static Font systemFont(double pointSize) { return Font{{}, pointSize, false}; }
  static Font boldSystemFont(double pointSize) { return Font{{}, pointSize, true}; }
  friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace pellora::platform
