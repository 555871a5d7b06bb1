/*
 * Checks that a colour variable backed by the standard user defaults starts from its fallback
 * colour when the key is absent and from the stored colour when it is present. Hot listeners get
 * the current value when added and then each new value, cold listeners get only assigned values,
 * and each assignment is written to the store. Reading a key as a colour gives none for a missing
 * key, a string, or a dictionary with too few components.
 */
#include "toolkit/bricks/ColorReadWriteDefaultVariable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/UserDefaults.h"
#include "toolkit/bricks/ColorDefaults.h"
#include "../core/TempDir.h"

using namespace pellora;
using platform::Color;
using platform::UserDefaults;

namespace {
// This program's standard defaults live in a temporary folder, removed at exit.
const std::filesystem::path defaultsFolder = [] {
  // The lambda runs during static initialisation, so the variable is set before any test body
  // reaches UserDefaults::standard().
  std::filesystem::path folder = pellora::testing::temporaryFolderRemovedAtExit("pellora-bricks");
  ::setenv("PELLORA_DEFAULTS", (folder / "defaults.json").c_str(), 1);
  return folder;
}();
}  // namespace

TEST(ColorReadWriteDefaultVariable, CallsItsListenersAndStoresEachColour) {
  // Removing the key first means another test's stored value can't stand in for the fallback
  // colour.
  UserDefaults::standard().remove("accent");
  ColorReadWriteDefaultVariable variable("accent", Color{0, 0, 1, 1});
  EXPECT_EQ(variable.value(), (Color{0, 0, 1, 1}));
  std::vector<Color> hot, cold;
  variable.addHotListener([&](const Color& color) { hot.push_back(color); });
  variable.addColdListener([&](const Color& color) { cold.push_back(color); });
  variable.setValue(Color{0.25, 0.5, 0.75, 1});
  // The first hot entry is the fallback colour, delivered when the listener was added, not by
  // setValue.
  EXPECT_EQ(hot, (std::vector<Color>{{0, 0, 1, 1}, {0.25, 0.5, 0.75, 1}}));
  EXPECT_EQ(cold, (std::vector<Color>{{0.25, 0.5, 0.75, 1}}));
  EXPECT_EQ(color(UserDefaults::standard(), "accent"), (Color{0.25, 0.5, 0.75, 1}));

  // A variable made later for the key starts with the stored colour.
  ColorReadWriteDefaultVariable again("accent", Color{0, 0, 0, 1});
  EXPECT_EQ(again.value(), (Color{0.25, 0.5, 0.75, 1}));
}

TEST(ColorDefaults, WhatIsNotAColourReadsAsNone) {
  // A local defaults object keeps these keys out of the standard store.
  UserDefaults defaults{std::filesystem::path()};
  EXPECT_EQ(color(defaults, "missing"), std::nullopt);
  defaults.set("text", "red");
  EXPECT_EQ(color(defaults, "text"), std::nullopt);
  defaults.set("partial", platform::DefaultsValue::Dictionary{{"red", 1.0}, {"green", 0.0}});
  EXPECT_EQ(color(defaults, "partial"), std::nullopt);
  // setColor takes the colour before the key, the reverse of color().
  setColor(defaults, Color{1, 0.5, 0, 0.25}, "c");
  EXPECT_EQ(color(defaults, "c"), (Color{1, 0.5, 0, 0.25}));
}
