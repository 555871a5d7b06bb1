// Text on a ground of its own colour reads at 4.5:1 or better in either appearance, with ink chosen
// from the ground: dark on a light ground, light on a dark one, whatever the window shows.
#include <gtest/gtest.h>

#include "platform/ui/Appearance.h"
#include "platform/ui/Color.h"
#include "toolkit/bricks/GroundTextColors.h"
#include "toolkit/bricks/PelloraKit.h"

namespace pellora {
namespace {

using platform::Color;

Color resolvedIn(const Color& color, bool dark) {
  platform::Appearance::Override in(dark);
  return color.resolved();
}

// The text as painted on the opaque ground.
Color over(const Color& text, const Color& ground) {
  const auto mix = [&](double t, double g) { return t * text.alpha + g * (1 - text.alpha); };
  return Color{mix(text.red, ground.red), mix(text.green, ground.green), mix(text.blue, ground.blue), 1};
}

TEST(GroundTextColors, TextReadsOnItsGroundInEitherAppearance) {
  const Color orange = Color::dynamic("test orange ground", {1, 0.886, 0.737, 1}, {0.353, 0.239, 0.118, 1});
  const struct {
    const char* name;
    Color ground;
  } grounds[] = {{"gold", PelloraKit::parameterWallColor()},
                 {"orange", orange},
                 {"white", Color::white()},
                 {"black", Color::black()},
                 {"grey", Color::gray(0.4)},
                 {"window", Color::windowBackgroundColor()}};
  for (const auto& [name, ground] : grounds) {
    for (const bool dark : {false, true}) {
      const Color shownGround = resolvedIn(ground, dark);
      for (const Color& text : {GroundTextColors::label(ground), GroundTextColors::secondaryLabel(ground)}) {
        EXPECT_GE(GroundTextColors::contrast(over(resolvedIn(text, dark), shownGround), shownGround), 4.5)
            << name << (dark ? " dark" : " light");
      }
    }
  }
}

TEST(GroundTextColors, TheInkFollowsTheGroundNotTheWindow) {
  // The gold stays light in the dark appearance: its labels stay dark, as the light appearance
  // shows them, and the secondary label only darkens as far as it must.
  const Color gold = PelloraKit::parameterWallColor();
  for (const bool dark : {false, true}) {
    const Color label = resolvedIn(GroundTextColors::label(gold), dark);
    EXPECT_EQ(label, resolvedIn(Color::labelColor(), false)) << dark;
    const Color secondary = resolvedIn(GroundTextColors::secondaryLabel(gold), dark);
    EXPECT_EQ(secondary.red, 0);
    EXPECT_GT(secondary.alpha, resolvedIn(Color::secondaryLabelColor(), false).alpha);
    EXPECT_LT(GroundTextColors::contrast(over(secondary.withAlphaComponent(secondary.alpha - 0.05), gold), gold), 4.5);
  }
  // A ground that follows the appearance: the appearance's own label colours where they read.
  const Color window = Color::windowBackgroundColor();
  EXPECT_EQ(resolvedIn(GroundTextColors::label(window), false), resolvedIn(Color::labelColor(), false));
  EXPECT_EQ(resolvedIn(GroundTextColors::label(window), true), resolvedIn(Color::labelColor(), true));
  // A dark plain ground takes light ink in the light appearance too.
  EXPECT_EQ(resolvedIn(GroundTextColors::label(Color::black()), false).red, 1);
}

}  // namespace
}  // namespace pellora
