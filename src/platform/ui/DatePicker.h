#pragma once
// A date and time field with stepping arrows, in local time. Its range is the view's own (none by
// default: every date the field can show); a user's change sets the date and sends the action.
#include <optional>

#include "platform/core/Date.h"
#include "platform/ui/Control.h"

namespace pellora::platform {

class DatePicker : public Control {
 public:
  enum class Elements { date, dateAndTime };

  using Control::Control;
  std::string_view className() const override { return "NSDatePicker"; }

  Date dateValue() const { return date_; }
  void setDateValue(Date date);
  const std::optional<Date>& minDate() const { return min_; }
  void setMinDate(std::optional<Date> date) { min_ = date; setDateValue(date_); controlDidChange(false); }
  const std::optional<Date>& maxDate() const { return max_; }
  void setMaxDate(std::optional<Date> date) { max_ = date; setDateValue(date_); controlDidChange(false); }
  Elements elements() const { return elements_; }
  void setElements(Elements elements) { elements_ = elements; controlDidChange(); }

  void userChangedDate(Date date);

 private:
  Date date_ = Date::fromUnixSeconds(0);
  std::optional<Date> min_;
  std::optional<Date> max_;
  Elements elements_ = Elements::dateAndTime;
};

}  // namespace pellora::platform
