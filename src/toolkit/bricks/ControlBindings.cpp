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
  auto self = std::static_pointer_cast<DatePickerBrickBinding>(shared_from_this());
  if (!brick || !variable) return self;
  brick->setDateValue(variable->value());
  variable->addHotListener([self](const platform::Date& date) {
    self->brick->setDateValue(self->variable->value());
    platform::printLine(dateDebugDescription(date));
  });
  brick->dateValueChangedFunc = [self](platform::Date) { self->variable->setValue(self->brick->dateValue()); };
  return self;
}

}  // namespace pellora
