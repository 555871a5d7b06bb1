#include "toolkit/bricks/GroundTextColors.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/Appearance.h"

namespace pellora {

using platform::Color;

namespace {
double luminance(const Color& color) {
  const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(color.red) + 0.7152 * linear(color.green) + 0.0722 * linear(color.blue);
}

// The colour resolved in the given appearance.
Color resolvedIn(const Color& color, bool dark) {
  platform::Appearance::Override in(dark);
  return color.resolved();
}

// The text painted over the opaque ground.
Color over(const Color& text, const Color& ground) {
  const auto mix = [&](double t, double g) { return t * text.alpha + g * (1 - text.alpha); };
  return Color{mix(text.red, ground.red), mix(text.green, ground.green), mix(text.blue, ground.blue), 1};
}

// The plain text colour for one appearance's value of the ground.
Color readableOn(const Color& text, Color ground) {
  ground.alpha = 1;
  const Color lightInk = resolvedIn(text, false);
  const Color darkInk = resolvedIn(text, true);
  Color ink = GroundTextColors::contrast(over(lightInk, ground), ground) >=
                      GroundTextColors::contrast(over(darkInk, ground), ground)
                  ? lightInk
                  : darkInk;
  // Aimed a little above the minimum: painted pixels, rounded to whole levels and blended with an
  // 8-bit alpha, come out a shade lighter than the arithmetic.
  const double aim = GroundTextColors::minimumContrast + 0.1;
  while (ink.alpha < 1 && GroundTextColors::contrast(over(ink, ground), ground) < aim) {
    ink.alpha = std::min(1.0, ink.alpha + 0.05);
  }
  return ink;
}
}  // namespace

double GroundTextColors::contrast(const Color& a, const Color& b) {
  const double first = luminance(a);
  const double second = luminance(b);
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

Color GroundTextColors::readable(const Color& text, const Color& ground) {
  const Color light = readableOn(text, resolvedIn(ground, false));
  const Color dark = readableOn(text, resolvedIn(ground, true));
  if (light == dark) return light;
  // Kept in the colour table under a name made of its two values.
  const auto describe = [](const Color& c) {
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + "," +
           std::to_string(c.alpha);
  };
  return Color::dynamic("text on ground " + describe(light) + " / " + describe(dark), light, dark);
}

Color GroundTextColors::label(const Color& ground) { return readable(Color::labelColor(), ground); }

Color GroundTextColors::secondaryLabel(const Color& ground) { return readable(Color::secondaryLabelColor(), ground); }

}  // namespace pellora
