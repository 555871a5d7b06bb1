/*
 * Loads a per-language JSON table of translations keyed by English text and answers lookups from
 * it, falling back to the English text itself. One process-wide table is built on first use from
 * the user's language and can be swapped by useLanguage. Both go through one mutex, and replaced
 * tables are never freed, so references handed out earlier stay valid. The filledIn helpers then
 * put values into a found text's placeholders.
 */
#include "platform/core/LocalizedStrings.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/FilledInNumbers.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace pellora::platform {

LocalizedStrings::LocalizedStrings(const std::filesystem::path& directory, const std::string& language)
    : language_(language) {
  // English needs no table: every lookup returns its key.
  if (language.empty() || language == "en") return;
  const auto path = directory / (language + ".json");
  std::ifstream in(path);
  if (!in) return;  // no table for this language: English throughout
  // With exceptions off, malformed JSON yields a discarded value, which fails the object test
  // below and is logged.
  const auto table = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!table.is_object()) {
    platformLog("The strings table " + path.string() + " is not a JSON object; using English");
    return;
  }
  // A value may be a plain translation, or an object that maps a comment to the translation for
  // that use of the same English text. Values of any other type are ignored.
  for (const auto& [english, translation] : table.items()) {
    if (translation.is_string()) {
      anyRole_.emplace(english, translation.get<std::string>());
    } else if (translation.is_object()) {
      for (const auto& [comment, text] : translation.items()) {
        if (text.is_string()) byRole_.emplace(std::make_pair(english, comment), text.get<std::string>());
      }
    }
  }
}

std::string LocalizedStrings::lookup(std::string_view english, std::string_view comment) const {
  // Skips building two strings in the usual case of a table with no per-comment entries.
  if (!byRole_.empty()) {
    if (auto found = byRole_.find(std::make_pair(std::string(english), std::string(comment))); found != byRole_.end()) {
      return found->second;
    }
  }
  if (auto found = anyRole_.find(english); found != anyRole_.end()) return found->second;
  return std::string(english);
}

std::string LocalizedStrings::userLanguage() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string text = value;
    text = text.substr(0, text.find(':'));  // LANGUAGE lists several, first is preferred
    // A locale such as "pt_BR.UTF-8" or "de@euro" is cut to its language, "pt" or "de".
    text = text.substr(0, text.find_first_of("_.@"));
    if (text == "C" || text == "POSIX") return "en";
    if (!text.empty()) return text;
  }
  return "en";
}

namespace {
std::mutex& sharedMutex() {
  static auto* mutex = new std::mutex();  // kept to the end, like the table: other threads may look up during exit
  return *mutex;
}

std::shared_ptr<const LocalizedStrings>& sharedTable() {
  static auto* table = new std::shared_ptr<const LocalizedStrings>();
  return *table;
}
}  // namespace

const LocalizedStrings& LocalizedStrings::shared() {
  std::lock_guard lock(sharedMutex());
  auto& table = sharedTable();
  // Built on first use while the lock is held, so concurrent first calls build only one table.
  if (!table) table = std::make_shared<const LocalizedStrings>(resourcesDirectory() / "strings", userLanguage());
  return *table;
}

void LocalizedStrings::useLanguage(const std::string& language) {
  std::lock_guard lock(sharedMutex());
  // Tables replaced here stay alive: callers may still hold a reference to the old one.
  static auto* retired = new std::vector<std::shared_ptr<const LocalizedStrings>>();
  if (sharedTable()) retired->push_back(sharedTable());
  sharedTable() = std::make_shared<const LocalizedStrings>(resourcesDirectory() / "strings", language);
}

std::string localized(std::string_view english, std::string_view comment) {
  return LocalizedStrings::shared().lookup(english, comment);
}

std::string filledIn(std::string text, std::string_view value) {
  // Only the first "%@" is replaced.
  if (const auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

std::string filledInNumbers(std::string text, std::initializer_list<std::int64_t> numbers) {
  std::size_t from = 0;
  for (const std::int64_t number : numbers) {
    const auto at = text.find("%d", from);
    if (at == std::string::npos) break;
    const std::string digits = std::to_string(number);
    text.replace(at, 2, digits);
    // The search resumes after the inserted digits: "%d of %d" with 3 and 10 gives "3 of 10".
    // Numbers beyond the placeholders are dropped, and placeholders beyond the numbers stay as
    // they are.
    from = at + digits.size();
  }
  return text;
}

}  // namespace pellora::platform
