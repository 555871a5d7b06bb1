// The appearance service: the release table, listeners told half a second after a change (on a
// hand-run clock), owners that went away, and the choice between the desktop, the stored setting
// and PELLORA_APPEARANCE.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "app/MacOSVersion.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/DesktopAppearance.h"

using namespace pellora;
using platform::DesktopAppearance;

namespace {
// Keeps delayed work until the test runs it.
struct HandClock {
  std::vector<std::pair<double, std::function<void()>>> waiting;
  MacOSVersion::AfterDelay afterDelay() {
    return [this](double seconds, std::function<void()> work) { waiting.emplace_back(seconds, std::move(work)); };
  }
  void runAll() {
    auto due = std::move(waiting);
    waiting.clear();
    for (auto& [seconds, work] : due) work();
  }
};

class AppearanceServiceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ::unsetenv("PELLORA_APPEARANCE");
    platform::UserDefaults::standard().remove(DesktopAppearance::settingKey);
    DesktopAppearance::shared().desktopChanged(false);
  }
};
}  // namespace

TEST_F(AppearanceServiceTest, ReleaseTable) {
  EXPECT_EQ(macOSVersionTypeFor(10, 9), MacOSVersionType::mavericks);
  EXPECT_EQ(macOSVersionTypeFor(10, 14), MacOSVersionType::mojave);
  EXPECT_EQ(macOSVersionTypeFor(10, 15), MacOSVersionType::catalina);
  EXPECT_EQ(macOSVersionTypeFor(11, 3), MacOSVersionType::bigSur);
  EXPECT_EQ(macOSVersionTypeFor(16, 0), MacOSVersionType::tahoe);
  EXPECT_EQ(macOSVersionTypeFor(26, 0), MacOSVersionType::asYetUnknownLaterVersion);
  for (std::uint32_t raw = 9; raw <= 22; ++raw) EXPECT_EQ(static_cast<std::uint32_t>(*macOSVersionTypeFromRawValue(raw)), raw);
  EXPECT_FALSE(macOSVersionTypeFromRawValue(8));
  EXPECT_FALSE(macOSVersionTypeFromRawValue(23));
  EXPECT_EQ(MacOSVersion().currentVersion, MacOSVersionType::asYetUnknownLaterVersion);
}

TEST_F(AppearanceServiceTest, ListenersHearEachChangeHalfASecondLaterWithTheValueThen) {
  HandClock clock;
  MacOSVersion service(clock.afterDelay());
  auto owner = std::make_shared<int>(0);
  std::vector<bool> heard;
  service.addDarkModeListener(owner, [&](bool dark) { heard.push_back(dark); });
  EXPECT_EQ(heard, std::vector<bool>{false});

  DesktopAppearance::shared().desktopChanged(true);
  EXPECT_EQ(heard.size(), 1u);
  ASSERT_EQ(clock.waiting.size(), 1u);
  EXPECT_EQ(clock.waiting[0].first, 0.5);
  // Two changes within the half second: two calls, each with the value current when it runs.
  DesktopAppearance::shared().desktopChanged(false);
  DesktopAppearance::shared().desktopChanged(true);
  clock.runAll();
  EXPECT_EQ(heard, (std::vector<bool>{false, true, true, true}));

  // Registered after a change: called at once with the current value.
  std::vector<bool> late;
  service.addDarkModeListener(owner, [&](bool dark) { late.push_back(dark); });
  EXPECT_EQ(late, std::vector<bool>{true});

  // An owner that went away is skipped.
  owner.reset();
  DesktopAppearance::shared().desktopChanged(false);
  clock.runAll();
  EXPECT_EQ(heard.size(), 4u);
  EXPECT_EQ(late.size(), 1u);
}

TEST_F(AppearanceServiceTest, EnvironmentThenStoredSettingThenDesktop) {
  DesktopAppearance& appearance = DesktopAppearance::shared();
  appearance.desktopChanged(true);
  EXPECT_TRUE(platform::Appearance::isDark());
  platform::UserDefaults::standard().set(DesktopAppearance::settingKey, "light");
  appearance.apply();
  EXPECT_FALSE(platform::Appearance::isDark());
  ::setenv("PELLORA_APPEARANCE", "dark", 1);
  appearance.desktopChanged(false);
  EXPECT_TRUE(platform::Appearance::isDark());
  ::setenv("PELLORA_APPEARANCE", "something else", 1);
  appearance.apply();
  EXPECT_FALSE(platform::Appearance::isDark());
}

TEST_F(AppearanceServiceTest, ReadingFromAnotherThreadNeverWaitsForTheMainThread) {
  DesktopAppearance::shared().desktopChanged(true);
  bool seen = false;
  // This thread is the main thread and does not pump: a read that hopped to it would hang.
  std::thread([&] { seen = MacOSVersion::isDarkMode(); }).join();
  EXPECT_TRUE(seen);
}
