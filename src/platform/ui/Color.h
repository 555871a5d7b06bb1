#pragma once
// A colour as red, green, blue and alpha components between 0 and 1.
namespace pellora::platform {

struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;

  static constexpr Color clear() { return Color{0, 0, 0, 0}; }
  static constexpr Color black() { return Color{0, 0, 0, 1}; }
  static constexpr Color white() { return Color{1, 1, 1, 1}; }

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace pellora::platform
