// The desktop's colour-scheme preference: its values mapped to dark or light, and GNOME's setting
// read through gsettings where no settings portal answers (a stand-in gsettings on PATH).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../core/TempDir.h"
#include "platform/qt/QtColorSchemePreference.h"
#include "platform/ui/ColorSchemePreference.h"

using namespace pellora::platform;

// Portal values: 1 means dark, 2 means light, and 0 or any other number means no preference.
// GNOME's value counts with or without gsettings' quotes and trailing newline, and 'default' or an
// empty answer gives no preference.
TEST(ColorSchemePreference, ValuesMapToDarkLightOrNone) {
  EXPECT_EQ(darkFromPortalColorScheme(0), std::nullopt);
  EXPECT_EQ(darkFromPortalColorScheme(1), true);
  EXPECT_EQ(darkFromPortalColorScheme(2), false);
  EXPECT_EQ(darkFromPortalColorScheme(7), std::nullopt);
  EXPECT_EQ(darkFromGnomeColorScheme("'prefer-dark'\n"), true);
  EXPECT_EQ(darkFromGnomeColorScheme("prefer-light"), false);
  EXPECT_EQ(darkFromGnomeColorScheme("'default'\n"), std::nullopt);
  EXPECT_EQ(darkFromGnomeColorScheme(""), std::nullopt);
  // A dark palette (a theme plugin answered) stays dark; a light one follows the preference.
  EXPECT_TRUE(desktopIsDark(true, std::nullopt));
  EXPECT_TRUE(desktopIsDark(true, false));
  EXPECT_TRUE(desktopIsDark(false, true));
  EXPECT_FALSE(desktopIsDark(false, false));
  // With a light palette and no preference, the answer is light rather than unknown, so the result
  // is always a plain bool.
  EXPECT_FALSE(desktopIsDark(false, std::nullopt));
}

// Each case rewrites one answer file that the gsettings script on PATH prints, then reads the
// preference under a chosen XDG_CURRENT_DESKTOP.
TEST(ColorSchemePreference, GnomeSettingIsReadWhereNoPortalAnswers) {
  pellora::testing::TempDir bin;
  const std::string answerFile = (bin / "answer").string();
  {
    std::ofstream script(bin / "gsettings");
    // The script answers only the exact argument list the reader must pass and exits 1 on any
    // other. It prints the answer file as it stands, so a case only has to rewrite that file.
    script << "#!/bin/sh\n[ \"$*\" = 'get org.gnome.desktop.interface color-scheme' ] || exit 1\ncat '" << answerFile
           << "'\n";
  }
  // owner_all includes the execute bit. Without it, the shell lookup would not run the script as
  // gsettings.
  std::filesystem::permissions(bin / "gsettings", std::filesystem::perms::owner_all);
  const char* pathBefore = std::getenv("PATH");
  const std::string kept = pathBefore != nullptr ? pathBefore : "/usr/bin:/bin";
  // The script's directory is put first, so it is found before any gsettings later on PATH.
  setenv("PATH", (bin.path().string() + ":" + kept).c_str(), 1);
  // With no session bus address, the settings portal cannot be asked, and gsettings is the only
  // source left.
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  struct Case {
    const char* desktop;
    const char* answer;
    std::optional<bool> dark;
  };
  // "ubuntu:GNOME" shows that GNOME anywhere in the colon-separated list counts. The KDE and empty
  // cases give no preference even though the script answers prefer-dark.
  const Case cases[] = {{"GNOME", "'prefer-dark'\n", true},   {"ubuntu:GNOME", "'prefer-light'\n", false},
                        {"GNOME", "'default'\n", std::nullopt}, {"KDE", "'prefer-dark'\n", std::nullopt},
                        {"", "'prefer-dark'\n", std::nullopt}};
  for (const Case& c : cases) {
    // The temporary stream is flushed and closed at the end of the statement, before the script
    // reads the file.
    std::ofstream(answerFile) << c.answer;
    setenv("XDG_CURRENT_DESKTOP", c.desktop, 1);
    EXPECT_EQ(desktopColorSchemePreference(), c.dark) << c.desktop << " " << c.answer;
  }
  unsetenv("XDG_CURRENT_DESKTOP");
  setenv("PATH", kept.c_str(), 1);
}
