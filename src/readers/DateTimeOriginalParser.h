#pragma once
// Reads the date-time texts of image metadata: the EXIF form "2023:05:17 14:30:12", the same
// without seconds, with dashes in the date, either with an offset from UTC, and ISO 8601 texts
// with "T", a trailing "Z" and a fraction of a second. Texts without offset are local time.
#include <optional>
#include <string_view>

#include "platform/core/Date.h"
#include "platform/core/DateFormatter.h"

namespace pellora {

class DateTimeOriginalParser {
 public:
  static const DateTimeOriginalParser& sharedInstance();

  // The moment the text names, with its fraction of a second; none when no form fits.
  std::optional<platform::Date> parseISO8601(std::string_view string) const;

  // The date moved forward by the fraction of a second that an EXIF sub-second text names
  // ("25" is a quarter second); the date unchanged when the text is not digits.
  platform::Date add(std::string_view subSecondString, platform::Date to) const;

  // The five forms in turn, the first that reads the whole text wins.
  std::optional<platform::Date> parseWithoutFractionalSeconds(std::string_view string) const;

 private:
  DateTimeOriginalParser();
  // The same, with the forms without offset read as UTC: for texts that ended in "Z".
  std::optional<platform::Date> parseWithoutFractionalSeconds(std::string_view string, bool utc) const;

  platform::DateFormatter dateAndTimeSeparatedByColonsParser;
  platform::DateFormatter dateSeparatedByDashesTimeSeparatedByColonsParser;
  platform::DateFormatter dateAndTimeSeparatedByColonsWithTimeZoneParser;
  platform::DateFormatter dateSeparatedByDashesTimeSeparatedByColonsWithTimeZoneParser;
  platform::DateFormatter dateAndTimeSeparatedByColonsNoSeconds;
  // The forms without offset in UTC.
  platform::DateFormatter utcColonsParser;
  platform::DateFormatter utcDashesParser;
  platform::DateFormatter utcColonsNoSeconds;
};

}  // namespace pellora
