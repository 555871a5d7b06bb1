#include "toolkit/bricks/ControlBindings.h"

#include "platform/core/DateFormatter.h"
#include "platform/core/Log.h"

namespace pellora {

namespace {
// A date as debug output shows it: "2024-01-02 03:04:05 +0000".
std::string dateDebugDescription(platform::Date date) {
  static const platform::DateFormatter formatter =
      platform::DateFormatter::withPattern("yyyy-MM-dd HH:mm:ss Z", "en_US_POSIX", "UTC");
  return formatter.string(date);
}
}  // namespace

std::shared_ptr<Binding> DatePickerBrickBinding::activate() {
  if (!brick || !variable) return shared_from_this();
  brick->setDateValue(variable->value());
  // The listener is the variable's: it reads the date it is given rather than holding the variable.
  variable->addHotListener([weakBrick = std::weak_ptr<DatePickerBrick>(brick)](const platform::Date& date) {
    if (auto shown = weakBrick.lock()) shown->setDateValue(date);
    platform::debugPrintLine(dateDebugDescription(date));
  });
  brick->dateValueChangedFunc = [written = *variable, weakBrick = std::weak_ptr<DatePickerBrick>(brick)](platform::Date) mutable {
    if (auto picker = weakBrick.lock()) written.setValue(picker->dateValue());
  };
  return shared_from_this();
}

}  // namespace pellora
