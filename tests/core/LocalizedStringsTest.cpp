/*
 * Checks that lookup reads a per-language JSON table from a folder and picks a translation by text
 * and, for object entries, by role. It falls back to the English text for a missing entry or role,
 * a non-string value, an absent or malformed table, and English itself. A second test checks how
 * the user language is taken from LANGUAGE and LANG.
 */
#include "platform/core/LocalizedStrings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"

using namespace pellora::platform;
using pellora::testing::TempDir;

TEST(LocalizedStrings, LooksUpByTextAndRoleWithEnglishFallback) {
  TempDir dir;
  std::ofstream(dir / "fr.json") << R"({
    "Cancel": "Annuler",
    "Name": {"column display name": "Nom", "button label": "Nommer"},
    "Broken": 3
  })";
  // fr.json holds three kinds of entry: a plain string looked up here with a role, an object keyed
  // by role, and a number, which the test expects to be passed over.
  const LocalizedStrings french(dir.path(), "fr");
  EXPECT_EQ(french.lookup("Cancel", "button label"), "Annuler");
  EXPECT_EQ(french.lookup("Name", "column display name"), "Nom");
  EXPECT_EQ(french.lookup("Name", "button label"), "Nommer");
  EXPECT_EQ(french.lookup("Name", "other role"), "Name");
  EXPECT_EQ(french.lookup("Broken", ""), "Broken");
  EXPECT_EQ(french.lookup("Not translated", "status line message"), "Not translated");
  EXPECT_EQ(LocalizedStrings(dir.path(), "de").lookup("Cancel", ""), "Cancel");  // no table
  EXPECT_EQ(LocalizedStrings(dir.path(), "en").lookup("Cancel", ""), "Cancel");

  // A malformed table still yields the English text, and the test expects a report on stderr that
  // names the file.
  std::ofstream(dir / "de.json") << "{ broken";
  testing::internal::CaptureStderr();
  EXPECT_EQ(LocalizedStrings(dir.path(), "de").lookup("Cancel", ""), "Cancel");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("de.json"), std::string::npos);
}

TEST(LocalizedStrings, UserLanguageFromTheEnvironment) {
  // LANGUAGE, when set, wins over LANG; only its first entry counts, with the region dropped
  // (fr_CA:en gives fr). A C locale and an empty LANG both give en. LC_ALL and LC_MESSAGES are
  // cleared so that only the two variables set here vary.
  const struct {
    const char* language;
    const char* lang;
    const char* expected;
  } cases[] = {{"", "de_DE.UTF-8", "de"}, {"fr_CA:en", "de_DE.UTF-8", "fr"}, {"", "C.UTF-8", "en"}, {"", "", "en"}};
  for (const auto& c : cases) {
    ::setenv("LANGUAGE", c.language, 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", c.lang, 1);
    EXPECT_EQ(LocalizedStrings::userLanguage(), c.expected) << c.language << " " << c.lang;
  }
}
