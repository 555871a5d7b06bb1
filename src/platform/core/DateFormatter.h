#pragma once
// Dates as text and back, through ICU, in the user's locale and time zone unless told otherwise.
// Safe to share between threads (copies share one formatter).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Date.h"

namespace pellora::platform {

class DateFormatter {
 public:
  enum class Style { none, shortStyle, mediumStyle, longStyle, fullStyle };

  // An empty locale or time zone means the user's; otherwise ICU ids such as "en_US_POSIX", "de",
  // "UTC" or "Europe/Berlin".
  DateFormatter(Style dateStyle, Style timeStyle, const std::string& locale = {}, const std::string& timeZone = {});
  // A fixed pattern of Unicode date field symbols, such as "yyyy:MM:dd HH:mm:ssZZZZZ".
  static DateFormatter withPattern(const std::string& pattern, const std::string& locale = {},
                                   const std::string& timeZone = {});
  // Medium date and short time, the user's locale and zone: the tables' and info pane's form.
  static const DateFormatter& mediumDateShortTime();

  std::string string(Date date) const;
  // The date that the whole text names, strictly by the format; nothing when it does not fit.
  std::optional<Date> date(std::string_view text) const;

 private:
  struct Impl;
  explicit DateFormatter(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<Impl> impl_;
};

}  // namespace pellora::platform
