#pragma once
// A font as drawing and measuring ask for it: a family (empty: the desktop's system font), a size
// in points and the weight. One point is one device-independent pixel. The system, label and menu
// fonts are the system font; controls take the system font size of their control size.
#include <string>

#include "platform/ui/ControlSize.h"

namespace pellora::platform {

struct Font {
  std::string family;
  double pointSize = 13;
  bool bold = false;

  static Font systemFont(double pointSize) { return Font{{}, pointSize, false}; }
  static Font boldSystemFont(double pointSize) { return Font{{}, pointSize, true}; }
  static Font labelFont(double pointSize) { return systemFont(pointSize); }
  static Font menuFont(double pointSize) { return systemFont(pointSize); }

  // 13 points; small 11, mini 9 (large as regular).
  static constexpr double systemFontSize() { return 13; }
  static constexpr double smallSystemFontSize() { return 11; }
  static constexpr double systemFontSize(ControlSize size) {
    return size == ControlSize::small ? 11 : size == ControlSize::mini ? 9 : 13;
  }
  static Font systemFont(ControlSize size) { return systemFont(systemFontSize(size)); }

  Font withSize(double size) const { return Font{family, size, bold}; }
  Font withBold(bool isBold) const { return Font{family, pointSize, isBold}; }

  friend bool operator==(const Font&, const Font&) = default;
  friend bool operator<(const Font& a, const Font& b) {
    if (a.family != b.family) return a.family < b.family;
    if (a.pointSize != b.pointSize) return a.pointSize < b.pointSize;
    return a.bold < b.bold;
  }
};

}  // namespace pellora::platform
