/*
 * Formats and parses dates through one ICU DateFormat that all copies share through Impl, with a
 * faster writer for plain numeric patterns. withPattern builds the ICU formatter, then tries
 * NumericPattern::parse. If the pattern qualifies, it clones the zone and compares both writers on
 * sample moments, keeping the numeric writer only if every result agrees. string() uses the
 * numeric writer when kept and falls back to ICU when it yields nothing; date() always parses with
 * ICU. One mutex guards the ICU formatter and another the cached zone offset, so threads can share
 * one Impl.
 */
#include "platform/core/DateFormatter.h"

#include <unicode/basictz.h>
#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/tztrans.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/core/Log.h"

namespace pellora::platform {
namespace {
// A pattern of numeric fields (yyyy, M, MM, d, dd, H, HH, h, hh, m, mm, s, ss), the AM/PM marker
// "a" and ASCII punctuation, written without ICU's field machinery. Used only where it writes
// exactly what ICU writes (checked when the formatter is made), for years 1583 to 9999.
class NumericPattern {
 public:
  static std::optional<NumericPattern> parse(const std::string& pattern, const icu::SimpleDateFormat& format);
  // The text for a moment given as milliseconds of local time; none outside the years it handles.
  std::optional<std::string> format(double localMilliseconds) const;

 private:
  enum class Kind { literal, year, month, day, hour24, hour12, minute, second, ampm };
  // A literal token holds one character; every other kind uses width as its minimum count of
  // zero-padded digits.
  struct Token {
    Kind kind;
    int width;
    char literal;
  };
  std::vector<Token> tokens_;
  // The locale's AM and PM markers, copied from the ICU format's symbols so that they match ICU's
  // output.
  std::string am_, pm_;
};

// Reads the pattern as runs of one repeated character, so "yyyy-MM-dd HH:mm" becomes year(4), '-',
// month(2), '-', day(2), ' ', hour24(2), ':', minute(2). Any other letter gives none, so such
// patterns stay with ICU.
std::optional<NumericPattern> NumericPattern::parse(const std::string& pattern, const icu::SimpleDateFormat& format) {
  NumericPattern numeric;
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter) {
      if (c == '\'' || static_cast<unsigned char>(c) >= 0x80) return std::nullopt;  // quoted or non-ASCII text
      // A run of punctuation becomes one literal token per character: "::" gives two.
      for (size_t k = 0; k < run; ++k) numeric.tokens_.push_back({Kind::literal, 0, c});
    } else {
      Kind kind;
      switch (c) {
        case 'y': kind = Kind::year; break;
        case 'M': kind = Kind::month; break;
        case 'd': kind = Kind::day; break;
        case 'H': kind = Kind::hour24; break;
        case 'h': kind = Kind::hour12; break;
        case 'm': kind = Kind::minute; break;
        case 's': kind = Kind::second; break;
        case 'a': kind = Kind::ampm; break;
        default: return std::nullopt;
      }
      // Only exactly "yyyy", a single "a", and one or two of each other letter are handled; "yy",
      // "MMM" or "aa" give none.
      if (kind == Kind::year ? run != 4 : kind == Kind::ampm ? run != 1 : run > 2) return std::nullopt;
      numeric.tokens_.push_back({kind, static_cast<int>(run), 0});
    }
    i += run;
  }
  int32_t count = 0;
  const icu::UnicodeString* amPm = format.getDateFormatSymbols()->getAmPmStrings(count);
  // Fewer than two AM/PM strings gives none, since both markers are needed.
  if (count < 2) return std::nullopt;
  amPm[0].toUTF8String(numeric.am_);
  amPm[1].toUTF8String(numeric.pm_);
  return numeric;
}

std::optional<std::string> NumericPattern::format(double localMilliseconds) const {
  // Floors to whole seconds: -500 ms gives -1 s, and the fraction is never shown.
  const auto seconds = static_cast<int64_t>(std::floor(localMilliseconds / 1000.0));
  // Floor division for negative seconds too: -1 s gives day -1 and secondOfDay 86399, that is
  // 23:59:59 on 1969-12-31.
  int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  const int64_t secondOfDay = seconds - days * 86400;
  // Civil date from days since 1970-01-01 (proleptic Gregorian).
  days += 719468;
  // The shifted day count starts on 1 March of year 0, so a leap day ends its year. An era is 400
  // Gregorian years (146097 days), floored for negative counts. Traced for local 1970-01-01 00:00:
  // days 719468, era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306, shiftedMonth 10, giving day
  // 1, month 1, year 1970.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  // Removes the era's leap days before dividing by 365, giving the March-based year within the
  // era.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  const int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  // Months count from March, so shiftedMonth 10 and 11 are January and February. Those belong to
  // the following civil year, hence the added 1 below.
  const int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  if (year < 1583 || year > 9999) return std::nullopt;  // ICU's calendar is Julian before the reform
  const int64_t hour = secondOfDay / 3600;
  std::string text;
  text.reserve(tokens_.size() + 8);
  // Values here are 0 to 9999: at least `width` digits, zero-padded.
  const auto number = [&text](int64_t value, int width) {
    // Four places are enough, since years are 1583 to 9999 and other fields are below 100. Digits
    // are gathered backwards, padded, then appended in reverse.
    char digits[4];
    int length = 0;
    do {
      digits[length++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value > 0);
    while (length < width) digits[length++] = '0';
    while (length > 0) text += digits[--length];
  };
  for (const Token& token : tokens_) {
    switch (token.kind) {
      case Kind::literal: text += token.literal; break;
      case Kind::year: number(year, 4); break;
      case Kind::month: number(month, token.width); break;
      case Kind::day: number(day, token.width); break;
      case Kind::hour24: number(hour, token.width); break;
      // Hour 0 reads as 12 and hour 13 as 1.
      case Kind::hour12: number(hour % 12 == 0 ? 12 : hour % 12, token.width); break;
      case Kind::minute: number(secondOfDay / 60 % 60, token.width); break;
      case Kind::second: number(secondOfDay % 60, token.width); break;
      // Hours 0 to 11 take the AM marker, 12 to 23 the PM marker.
      case Kind::ampm: text += hour < 12 ? am_ : pm_; break;
    }
  }
  return text;
}
}  // namespace

// State shared by every copy of a DateFormatter.
struct DateFormatter::Impl {
  std::mutex mutex;  // ICU formatters keep a calendar that formatting and parsing change
  std::unique_ptr<icu::DateFormat> format;
  // For a numeric pattern: the pattern and its own copy of the time zone.
  std::optional<NumericPattern> numeric;
  // A separate clone of the zone, so offset lookups take only offsetMutex and never contend with
  // ICU formatting or parsing.
  std::unique_ptr<icu::TimeZone> zone;
  // The zone's offset over the span between two of its transitions, from the last lookup.
  mutable std::mutex offsetMutex;
  // Starts as an empty span (from above until), so the first lookup always misses the cache.
  mutable UDate offsetFrom = 1, offsetUntil = 0;
  mutable int32_t offset = 0;

  std::string icuString(Date date) {
    icu::UnicodeString text;
    {
      std::lock_guard lock(mutex);
      format->format(static_cast<UDate>(date.unixSeconds() * 1000.0), text);
    }
    std::string result;
    text.toUTF8String(result);
    return result;
  }
  // Adds the zone's offset to the UTC milliseconds and lets NumericPattern read the fields as
  // plain arithmetic. Gives none when the offset lookup fails or the year is out of range.
  std::optional<std::string> numericString(Date date) const {
    const auto moment = static_cast<UDate>(date.unixSeconds() * 1000.0);
    const auto localOffset = offsetAt(moment);
    if (!localOffset) return std::nullopt;
    return numeric->format(moment + *localOffset);
  }
  // The zone's offset from UTC at the moment, in milliseconds.
  std::optional<int32_t> offsetAt(UDate moment) const {
    std::lock_guard lock(offsetMutex);
    // A cache hit needs the moment inside the half-open span, so the moment of the next transition
    // is looked up anew.
    if (moment >= offsetFrom && moment < offsetUntil) return offset;
    int32_t rawOffset = 0;
    int32_t dstOffset = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone->getOffset(moment, false, rawOffset, dstOffset, status);
    if (U_FAILURE(status)) return std::nullopt;
    offset = rawOffset + dstOffset;
    offsetFrom = offsetUntil = moment;  // this moment alone, unless the zone tells its transitions
    // For a BasicTimeZone, the span widens to the transitions around the moment; the previous one
    // is inclusive, so a moment on a transition starts its own span. A side with no transition
    // stays open. Other zones keep the empty span, so every call looks up.
    if (const auto* basic = dynamic_cast<const icu::BasicTimeZone*>(zone.get())) {
      icu::TimeZoneTransition previous, next;
      const bool hasPrevious = basic->getPreviousTransition(moment, true, previous);
      const bool hasNext = basic->getNextTransition(moment, false, next);
      offsetFrom = hasPrevious ? previous.getTime() : -1e300;
      offsetUntil = hasNext ? next.getTime() : 1e300;
    }
    return offset;
  }
};

namespace {
icu::DateFormat::EStyle icuStyle(DateFormatter::Style style) {
  switch (style) {
    case DateFormatter::Style::none: return icu::DateFormat::kNone;
    case DateFormatter::Style::shortStyle: return icu::DateFormat::kShort;
    case DateFormatter::Style::mediumStyle: return icu::DateFormat::kMedium;
    case DateFormatter::Style::longStyle: return icu::DateFormat::kLong;
    case DateFormatter::Style::fullStyle: return icu::DateFormat::kFull;
  }
  // Reached only for a value outside the enum.
  return icu::DateFormat::kNone;
}

// An empty id selects ICU's default locale.
icu::Locale localeFor(const std::string& id) { return id.empty() ? icu::Locale::getDefault() : icu::Locale(id.c_str()); }

// The format adopts, and so owns, the new zone. Non-lenient parsing makes date() reject
// out-of-range fields such as month 13.
void finish(icu::DateFormat& format, const std::string& timeZone) {
  format.adoptTimeZone(timeZone.empty() ? icu::TimeZone::createDefault()
                                        : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)));
  format.setLenient(false);
}
}  // namespace

DateFormatter::DateFormatter(Style dateStyle, Style timeStyle, const std::string& locale, const std::string& timeZone)
    : impl_(std::make_shared<Impl>()) {
  impl_->format.reset(icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), localeFor(locale)));
  if (!impl_->format) fatal("ICU date formatter for locale \"" + locale + "\"");
  finish(*impl_->format, timeZone);
}

DateFormatter DateFormatter::withPattern(const std::string& pattern, const std::string& locale,
                                         const std::string& timeZone) {
  auto impl = std::make_shared<Impl>();
  UErrorCode status = U_ZERO_ERROR;
  impl->format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern), localeFor(locale), status);
  if (U_FAILURE(status)) fatal("ICU date pattern \"" + pattern + "\": " + u_errorName(status));
  finish(*impl->format, timeZone);
  // Only a pattern that NumericPattern accepts gets the numeric writer; the cloned zone equals the
  // one finish adopted.
  if (auto numeric = NumericPattern::parse(pattern, static_cast<const icu::SimpleDateFormat&>(*impl->format))) {
    impl->numeric = std::move(numeric);
    impl->zone.reset(impl->format->getTimeZone().clone());
    // Kept only when it writes what ICU writes: Latin digits, the Gregorian calendar, the same zone.
    for (const double seconds : {0.0, 951782400.5, 1709643723.0, 1711846799.0, 1711846800.0, 1729990800.0,
                                 -100000000.25, 4102444799.0, 1234567890.0}) {
      const Date date = Date::fromUnixSeconds(seconds);
      // One mismatch, including a none from numericString, drops the numeric writer for good, and
      // string() then always uses ICU. The samples include fractional and pre-1970 seconds.
      if (impl->numericString(date) != impl->icuString(date)) {
        impl->numeric.reset();
        break;
      }
    }
  }
  return DateFormatter(std::move(impl));
}

const DateFormatter& DateFormatter::mediumDateShortTime() {
  // Made once on first use; function-local static initialisation is thread-safe.
  static const auto* formatter = new DateFormatter(Style::mediumStyle, Style::shortStyle);  // kept to the end
  return *formatter;
}

std::string DateFormatter::string(Date date) const {
  // The numeric writer is tried first when kept. Its none, for a year outside 1583–9999 or a
  // failed offset lookup, falls through to ICU.
  if (impl_->numeric) {
    if (auto text = impl_->numericString(date)) return std::move(*text);
  }
  return impl_->icuString(date);
}

std::optional<Date> DateFormatter::date(std::string_view text) const {
  const auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  icu::ParsePosition position(0);
  UDate parsed = 0;
  {
    std::lock_guard lock(impl_->mutex);
    parsed = impl_->format->parse(unicode, position);
  }
  // Rejects a parse error, any text left after the date, and empty text.
  if (position.getErrorIndex() >= 0 || position.getIndex() != unicode.length() || unicode.isEmpty()) return std::nullopt;
  return Date::fromUnixSeconds(parsed / 1000.0);
}

}  // namespace pellora::platform
