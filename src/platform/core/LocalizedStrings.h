#pragma once
// The localized-strings table: user-visible texts looked up by their English text and a comment
// naming their role; English is the fallback. Tables are resources/strings/<language>.json,
// objects whose keys are English texts and whose values are either the translation or, for a text
// translated differently by role, an object from comment to translation.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace pellora::platform {

class LocalizedStrings {
 public:
  // The table of `language` ("fr", "de"; "en" or an unknown one: none) from `directory`.
  LocalizedStrings(const std::filesystem::path& directory, const std::string& language);

  // The translation for the text in that role, else for the text in any role, else the text.
  std::string lookup(std::string_view english, std::string_view comment) const;
  const std::string& language() const { return language_; }

  // The user's language from LANGUAGE, LC_ALL, LC_MESSAGES or LANG ("de_DE.UTF-8" gives "de"); "en" when none.
  static std::string userLanguage();
  // The process's table: the user's language from the resources directory.
  static const LocalizedStrings& shared();
  // Replaces the process's table by the given language's (tests, and a language chosen at start-up).
  static void useLanguage(const std::string& language);

 private:
  std::string language_;
  std::map<std::string, std::string, std::less<>> anyRole_;
  std::map<std::pair<std::string, std::string>, std::string, std::less<>> byRole_;
};

// The shared table's text for `english` in the role `comment`.
std::string localized(std::string_view english, std::string_view comment);

// The text with its first "%@" replaced by the value (a translation may leave it out).
std::string filledIn(std::string text, std::string_view value);

}  // namespace pellora::platform
