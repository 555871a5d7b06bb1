#include "platform/core/DateFormatter.h"

#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <mutex>

#include "platform/core/Log.h"

namespace pellora::platform {

struct DateFormatter::Impl {
  std::mutex mutex;  // ICU formatters keep a calendar that formatting and parsing change
  std::unique_ptr<icu::DateFormat> format;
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
  return icu::DateFormat::kNone;
}

icu::Locale localeFor(const std::string& id) { return id.empty() ? icu::Locale::getDefault() : icu::Locale(id.c_str()); }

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
  return DateFormatter(std::move(impl));
}

const DateFormatter& DateFormatter::mediumDateShortTime() {
  static const auto* formatter = new DateFormatter(Style::mediumStyle, Style::shortStyle);  // kept to the end
  return *formatter;
}

std::string DateFormatter::string(Date date) const {
  icu::UnicodeString text;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->format->format(static_cast<UDate>(date.unixSeconds() * 1000.0), text);
  }
  std::string result;
  text.toUTF8String(result);
  return result;
}

std::optional<Date> DateFormatter::date(std::string_view text) const {
  const auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  icu::ParsePosition position(0);
  UDate parsed = 0;
  {
    std::lock_guard lock(impl_->mutex);
    parsed = impl_->format->parse(unicode, position);
  }
  if (position.getErrorIndex() >= 0 || position.getIndex() != unicode.length() || unicode.isEmpty()) return std::nullopt;
  return Date::fromUnixSeconds(parsed / 1000.0);
}

}  // namespace pellora::platform
