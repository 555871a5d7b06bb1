/*
 * Clamps each date set into the optional range; a user's change sends the action even when the
 * clamped date is unchanged.
 */
#include "platform/ui/DatePicker.h"

namespace pellora::platform {

void DatePicker::setDateValue(Date date) {
  if (min_ && date < *min_) date = *min_;
  if (max_ && date > *max_) date = *max_;
  if (date == date_) return;
  date_ = date;
  controlDidChange(false);
}

void DatePicker::userChangedDate(Date date) {
  if (!isEnabled()) return;
  setDateValue(date);
  sendAction();
}

}  // namespace pellora::platform
