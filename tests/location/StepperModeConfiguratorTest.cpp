// The stepper pop-up's items: five titles in the program's order, tagged with their modes' values;
// choosing one assigns its mode to the data model's variable.
#include <gtest/gtest.h>

#include "toolkit/variables/StraightReadWriteVariable.h"
#include "location/StepperModeConfigurator.h"

using namespace pellora;

TEST(StepperModeConfigurator, AddsTheFiveModesInOrderAndChoosingOneAssignsIt) {
  auto mode = std::make_shared<StraightReadWriteVariable<StepperMode>>(StepperMode::city);
  auto popUp = std::make_shared<PopUpButtonBrick>();
  auto binding = popUp->bind(AnyReadWriteVariable<StepperMode>(mode));
  StepperModeConfigurator configurator;
  binding->configure(configurator);
  binding->activate();

  EXPECT_EQ(popUp->itemTitles(), (std::vector<std::string>{"Item", "Sub-Location", "City", "Province", "Country"}));
  std::vector<int> tags;
  for (const auto& item : popUp->menu()->items()) tags.push_back(item->tag());
  EXPECT_EQ(tags, (std::vector<int>{0, 1, 4, 2, 3}));
  EXPECT_EQ(popUp->titleOfSelectedItem(), "City");

  popUp->userChoseItemAtIndex(3);
  EXPECT_EQ(mode->value(), StepperMode::province);
  mode->setValue(StepperMode::inactive);
  EXPECT_EQ(popUp->titleOfSelectedItem(), "Item");

  // Without a pop-up nothing is added.
  PopUpButtonBrickBinding<StepperMode> alone(nullptr, AnyReadWriteVariable<StepperMode>(mode));
  configurator.configure(alone);
}
