#pragma once
// Fills the item-stepping pop-up with the stepper modes: "Item", "Sub-Location", "City",
// "Province" and "Country", each tagged with its mode's integer value.
#include <string>

#include "location/StepperMode.h"
#include "toolkit/bricks/PopUpBindings.h"

namespace pellora {

class StepperModeConfigurator : public EnumPopupButtonConfigurator<StepperMode> {
 public:
  void configure(PopUpButtonBrickBinding<StepperMode>& binding) override;
  std::string description() const override { return "StepperModeConfigurator"; }
};

}  // namespace pellora
