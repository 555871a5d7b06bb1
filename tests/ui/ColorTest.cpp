/*
 * Checks that colours tied to the appearance give the light or dark value at the moment they are
 * resolved, not when they were made, and that HSB conversion wraps the hue. Appearance is switched
 * through static calls and tells its listeners only on a real change. The first test therefore
 * leaves it light again before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Appearance.h"
#include "platform/ui/Color.h"
#include "platform/ui/RecordingDrawingContext.h"

using namespace pellora::platform;

namespace {
// Each of the four components is compared within 1e-9, because resolved and HSB values come from
// floating arithmetic and need not match bit for bit.
void expectNear(const Color& actual, const Color& expected) {
  EXPECT_NEAR(actual.red, expected.red, 1e-9);
  EXPECT_NEAR(actual.green, expected.green, 1e-9);
  EXPECT_NEAR(actual.blue, expected.blue, 1e-9);
  EXPECT_NEAR(actual.alpha, expected.alpha, 1e-9);
}
}  // namespace

TEST(Color, DynamicColoursShowTheValueOfTheCurrentAppearance) {
  std::vector<bool> told;
  const int token = Appearance::addListener([&](bool dark) { told.push_back(dark); });
  const Color label = Color::labelColor();
  const Color faded = label.withAlphaComponent(0.5);
  const Color uncommitted = *Color::named("UncommittedTextColor");
  EXPECT_EQ(uncommitted.name(), "UncommittedTextColor");
  EXPECT_FALSE(Color::named("NoSuchColour"));
  expectNear(label.resolved(), Color{0, 0, 0, 0.85});
  expectNear(faded.resolved(), Color{0, 0, 0, 0.5});
  expectNear(uncommitted.resolved(), Color{0xC2 / 255.0, 0x41 / 255.0, 0x0C / 255.0, 1});

  Appearance::setDark(true);
  Appearance::setDark(true);  // no change: nobody is told
  expectNear(label.resolved(), Color{1, 1, 1, 0.85});
  expectNear(faded.resolved(), Color{1, 1, 1, 0.5});
  expectNear(uncommitted.resolved(), Color{0xFB / 255.0, 0x92 / 255.0, 0x3C / 255.0, 1});
  // What is drawn is the value shown now.
  RecordingDrawingContext context;
  context.setFillColor(label);
  EXPECT_EQ(context.operations().back(), "setFillColor 1 1 1 0.85");

  Appearance::setDark(false);
  Appearance::removeListener(token);
  Appearance::setDark(true);
  Appearance::setDark(false);
  // The listener holds true from the first switch to dark and false from the switch back to light.
  // The repeated dark call adds nothing, and the two calls after removal add nothing either.
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  const Color plain{0.5, 0.5, 0.5, 1};
  EXPECT_EQ(plain.resolved(), plain);  // plain colours stay
}

TEST(Color, FromHueSaturationAndBrightness) {
  expectNear(Color::fromHSB(0, 1, 1), Color{1, 0, 0, 1});
  expectNear(Color::fromHSB(1.0 / 3, 1, 1), Color{0, 1, 0, 1});
  expectNear(Color::fromHSB(2.0 / 3, 1, 0.5, 0.4), Color{0, 0, 0.5, 0.4});
  expectNear(Color::fromHSB(0.25, 0, 0.6), Color{0.6, 0.6, 0.6, 1});
  expectNear(Color::fromHSB(1, 1, 1), Color{1, 0, 0, 1});  // a full turn is red again
}
