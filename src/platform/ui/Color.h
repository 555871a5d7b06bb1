#pragma once
// A colour as red, green, blue and alpha components between 0 and 1 (sRGB). A system or named
// colour is dynamic: it has a light and a dark value and shows the one of the current appearance
// (Appearance.h) wherever it is drawn; its components hold the light value.
#include <cstdint>
#include <optional>
#include <string>

namespace pellora::platform {

struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;
  std::uint32_t dynamicEntry = 0;  // 0: a plain colour; else its row in the colour table

  static constexpr Color clear() { return Color{0, 0, 0, 0}; }
  static constexpr Color black() { return Color{0, 0, 0, 1}; }
  static constexpr Color white() { return Color{1, 1, 1, 1}; }
  static constexpr Color gray(double white, double alpha = 1) { return Color{white, white, white, alpha}; }
  // Hue, saturation and brightness between 0 and 1.
  static Color fromHSB(double hue, double saturation, double brightness, double alpha = 1);

  // A dynamic colour with the two values, kept under `name` in the colour table.
  static Color dynamic(const std::string& name, const Color& light, const Color& dark);
  // The application's named colour from the resources' colour table (colors.json), or nothing.
  static std::optional<Color> named(const std::string& name);

  // System colours, light and dark.
  static Color labelColor();
  static Color secondaryLabelColor();
  static Color tertiaryLabelColor();
  static Color textColor();
  static Color textBackgroundColor();
  static Color controlBackgroundColor();
  static Color windowBackgroundColor();
  static Color controlColor();
  static Color controlTextColor();
  static Color disabledControlTextColor();
  static Color headerTextColor();
  static Color selectedControlColor();
  static Color selectedContentBackgroundColor();
  static Color unemphasizedSelectedContentBackgroundColor();
  static Color separatorColor();
  static Color gridColor();
  static Color controlShadowColor();
  static Color controlAccentColor();
  static Color systemBlueColor();
  static Color systemGreenColor();
  static Color systemOrangeColor();
  static Color systemYellowColor();
  static Color systemRedColor();
  static Color systemTealColor();
  static Color systemPurpleColor();
  static Color systemGrayColor();
  // Plain greys of fixed value.
  static constexpr Color grayColor() { return gray(0.5); }
  static constexpr Color darkGrayColor() { return gray(1.0 / 3); }
  static constexpr Color lightGrayColor() { return gray(2.0 / 3); }

  bool isDynamic() const { return dynamicEntry != 0; }
  // The plain colour shown now: the current appearance's value of a dynamic colour (with this
  // colour's alpha change applied), the colour itself otherwise.
  Color resolved() const;
  // The same colour (dynamic stays dynamic) with another alpha.
  Color withAlphaComponent(double alpha) const;
  // The table name of a dynamic colour ("labelColor", "BorderBlue"), else empty.
  std::string name() const;

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace pellora::platform
