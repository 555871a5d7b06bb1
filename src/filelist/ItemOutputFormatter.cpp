#include "filelist/ItemOutputFormatter.h"

namespace pellora {

namespace {
// The fixed forms are written alike for every user: Gregorian years, ASCII digits and the English
// AM/PM markers. (A locale that ICU does not know, such as "us", would fall back to the user's own,
// with its calendar, digits and markers.)
constexpr const char* fixedLocale = "en_US_POSIX@calendar=gregorian;numbers=latn";
}  // namespace

platform::DateFormatter makeOutputDateFormatter(std::int64_t dateMode) {
  using platform::DateFormatter;
  switch (dateMode) {
    case 0: return DateFormatter::withPattern("yyyy-MM-dd", fixedLocale);
    case 1: return DateFormatter::withPattern("yyyy-MM-dd HH:mm:ss", "de@calendar=gregorian;numbers=latn");
    case 2: return DateFormatter::withPattern("yyyy-MM-dd hh:mm:ss a", fixedLocale);
    default: return DateFormatter(DateFormatter::Style::mediumStyle, DateFormatter::Style::shortStyle);
  }
}

ItemOutputFormatter::ItemOutputFormatter(DataModelSnapshot dataModelSnapshot, std::int64_t dateMode)
    : dataModelSnapshot(std::move(dataModelSnapshot)), dateFormatter(makeOutputDateFormatter(dateMode)) {}

std::string ItemOutputFormatter::formatDate(platform::Date date, std::string_view) const {
  return dateFormatter.string(date);
}

std::string ItemOutputFormatter::formatNullValue(std::string_view) const {
  switch (dataModelSnapshot.nullValuesMode) {
    case 1: return "Null";
    case 2: return "n/a";
    case 3: return "nil";
    case 4: return "none";
    default: return "";
  }
}

std::string ItemOutputFormatter::formatBoolValue(bool value, std::string_view) const {
  switch (dataModelSnapshot.boolValuesMode) {
    case 1: return value ? "yes" : "no";
    case 2: return value ? "TRUE" : "FALSE";
    case 3: return value ? "YES" : "NO";
    case 4: return value ? "1" : "0";
    default: return value ? "true" : "false";
  }
}

std::string ItemOutputFormatter::formatNumber(std::int64_t number, std::string_view) const {
  return std::to_string(number);
}

}  // namespace pellora
