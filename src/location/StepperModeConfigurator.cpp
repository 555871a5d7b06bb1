/*
 * Adds the five modes to the pop-up with localized titles, in menu order; City comes before
 * Province, unlike their raw values.
 */
#include "location/StepperModeConfigurator.h"

#include <utility>

#include "platform/core/LocalizedStrings.h"

namespace pellora {

void StepperModeConfigurator::configure(PopUpButtonBrickBinding<StepperMode>& binding) {
  static constexpr std::pair<const char*, StepperMode> items[] = {
      {"Item", StepperMode::inactive},   {"Sub-Location", StepperMode::sublocation}, {"City", StepperMode::city},
      {"Province", StepperMode::province}, {"Country", StepperMode::country}};
  for (const auto& [title, mode] : items) binding.addItem(platform::localized(title, "pop up button title"), mode);
}

}  // namespace pellora
