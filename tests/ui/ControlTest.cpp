// The controls' own rules, without a backend: what a user's gesture does to their values and
// that only such gestures send actions.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/TextField.h"

using namespace pellora::platform;

namespace {
// Builds a control of type T whose action only counts into actions. The lambda captures the
// counter by reference, so the int must outlive every gesture sent to the control.
template <typename T>
std::shared_ptr<T> counted(int& actions) {
  auto control = std::make_shared<T>();
  control->setAction([&actions](Control&) { ++actions; });
  return control;
}

// Type and state are set before the caller sees the button, so the caller can check that neither
// setter sent the action.
std::shared_ptr<Button> button(ButtonType type, ControlStateValue state, int& actions) {
  auto made = counted<Button>(actions);
  made->setButtonType(type);
  made->setState(state);
  return made;
}
}  // namespace

TEST(Button, AClickMovesTheStateTheWayItsKindDoesAndSendsTheActionOnce) {
  struct Case {
    ButtonType type;
    ControlStateValue before;
    ControlStateValue after;
  };
  // The clicks show the rules. A switch goes from on to off and from anything else to on, so mixed
  // becomes on. A radio always ends on. A momentary push-in stays off but still counts as one
  // click that sends the action.
  const Case cases[] = {
      {ButtonType::switchButton, ControlStateValue::off, ControlStateValue::on},
      {ButtonType::switchButton, ControlStateValue::on, ControlStateValue::off},
      // Mixed is shown, never reached by clicking.
      {ButtonType::switchButton, ControlStateValue::mixed, ControlStateValue::on},
      {ButtonType::radio, ControlStateValue::off, ControlStateValue::on},
      {ButtonType::radio, ControlStateValue::on, ControlStateValue::on},
      {ButtonType::momentaryPushIn, ControlStateValue::off, ControlStateValue::off},
  };
  for (const auto& c : cases) {
    int actions = 0;
    auto made = button(c.type, c.before, actions);
    EXPECT_EQ(actions, 0) << "setting the state sends nothing";
    made->performClick();
    EXPECT_EQ(made->state(), c.after) << static_cast<int>(c.type) << " from " << static_cast<int>(c.before);
    EXPECT_EQ(actions, 1);
    // Disabling after the first click checks that a second click sends no action; the action count
    // must stay at 1.
    made->setEnabled(false);
    made->performClick();
    EXPECT_EQ(actions, 1) << "a disabled button ignores clicks";
  }
}

TEST(Button, RadioButtonsOfOneGroupTurnEachOtherOffAndOthersAreLeftAlone) {
  int actions = 0;
  auto parent = std::make_shared<View>();
  auto a = button(ButtonType::radio, ControlStateValue::on, actions);
  auto b = button(ButtonType::radio, ControlStateValue::off, actions);
  auto loose = button(ButtonType::radio, ControlStateValue::on, actions);
  // Only a and b share group 1, and all three are siblings under one parent. Clicking b therefore
  // turns off a alone, while loose, with no group, keeps its on state.
  a->setRadioGroup(1);
  b->setRadioGroup(1);
  for (const auto& radio : {a, b, loose}) parent->addSubview(radio);
  b->performClick();
  EXPECT_EQ(a->state(), ControlStateValue::off);
  EXPECT_EQ(b->state(), ControlStateValue::on);
  EXPECT_EQ(loose->state(), ControlStateValue::on);
}

TEST(Controls, OnlyTheUsersGesturesSendActions) {
  // Each row: a programmatic change (no action), then the user's gesture (one action) and what it left.
  struct Row {
    const char* name;
    std::function<void(int&)> run;
  };
  // Each row may make any number of programmatic changes but only one gesture that counts. The
  // loop below then demands exactly one action per row, so a row that sent none or two fails.
  const Row rows[] = {
      {"pop-up", [](int& actions) {
         auto popUp = counted<PopUpButton>(actions);
         int itemRuns = 0;
         // Tags 4 and 2 go to items 0 and 1, so selecting tag 2 gives index 1.
         for (int tag : {4, 2}) popUp->addItem("item")->setTag(tag);
         // The item's own action is counted apart from the control's action; choosing that item
         // must run both.
         popUp->menu()->items()[1]->setAction([&itemRuns](MenuItem&) { ++itemRuns; });
         popUp->selectItemWithTag(2);
         EXPECT_EQ(popUp->indexOfSelectedItem(), 1);
         // An unknown tag clears the selection to -1 rather than keeping index 1.
         popUp->selectItemWithTag(9);
         EXPECT_EQ(popUp->indexOfSelectedItem(), -1) << "no item has the tag";
         EXPECT_EQ(actions, 0);
         popUp->userChoseItemAtIndex(1);
         EXPECT_EQ(popUp->indexOfSelectedItem(), 1);
         EXPECT_EQ(itemRuns, 1);
         popUp->menu()->items()[0]->setEnabled(false);
         // The disabled item's choice must send no action, or the row's total would reach 2.
         popUp->userChoseItemAtIndex(0);
         EXPECT_EQ(popUp->indexOfSelectedItem(), 1) << "a disabled item cannot be chosen";
       }},
      {"segmented", [](int& actions) {
         auto segmented = counted<SegmentedControl>(actions);
         segmented->setSegmentCount(3);
         segmented->setTag(7, 2);
         EXPECT_TRUE(segmented->selectSegmentWithTag(7));
         EXPECT_FALSE(segmented->selectSegmentWithTag(8));
         EXPECT_EQ(segmented->selectedSegment(), 2);
         EXPECT_EQ(actions, 0);
         segmented->userSelectedSegment(0);
         EXPECT_EQ(segmented->selectedSegment(), 0);
       }},
      {"slider", [](int& actions) {
         auto slider = counted<Slider>(actions);
         slider->setMaxValue(10);
         // 12 is above the maximum of 10, so the slider clamps it to 10.
         slider->setDoubleValue(12);
         EXPECT_EQ(slider->doubleValue(), 10) << "kept in range";
         EXPECT_EQ(actions, 0);
         slider->userMovedTo(2.25);
         EXPECT_EQ(slider->doubleValue(), 2.25) << "not only whole numbers";
       }},
      {"stepper", [](int& actions) {
         auto stepper = counted<Stepper>(actions);
         stepper->setMaxValue(2);
         // With a maximum of 2 and wrapping on, stepping up from 2 lands on 0 instead of staying
         // at 2.
         stepper->setValueWraps(true);
         stepper->setDoubleValue(2);
         EXPECT_EQ(actions, 0);
         stepper->userStepped(true);
         EXPECT_EQ(stepper->doubleValue(), 0) << "wraps past the maximum";
       }},
      {"date picker", [](int& actions) {
         auto picker = counted<DatePicker>(actions);
         picker->setMinDate(Date{0});
         // Date{-5} lies before the minimum Date{0}, so the picker clamps it without sending the
         // action.
         picker->setDateValue(Date{-5});
         EXPECT_EQ(picker->dateValue(), Date{0}) << "kept in the view's range";
         EXPECT_EQ(actions, 0);
         picker->userChangedDate(Date{100});
         EXPECT_EQ(picker->dateValue(), Date{100});
       }},
      {"combo box", [](int& actions) {
         auto combo = counted<ComboBox>(actions);
         combo->addItem("Lisbon");
         combo->addItem("Porto");
         combo->selectItemAtIndex(0);
         EXPECT_EQ(combo->stringValue(), "Lisbon");
         EXPECT_EQ(actions, 0);
         combo->userChoseItemAtIndex(1);
         EXPECT_EQ(combo->stringValue(), "Porto");
       }},
      {"text field", [](int& actions) {
         auto field = counted<TextField>(actions);
         int edits = 0;
         // edits ends at 1 after one setStringValue and one user edit, so only the user's edit
         // fires this handler.
         field->setOnTextEdited([&edits](TextField&) { ++edits; });
         field->setStringValue("a");
         field->userEditedText("ab");
         EXPECT_EQ(field->stringValue(), "ab");
         EXPECT_EQ(edits, 1);
         EXPECT_EQ(actions, 0) << "typing is not Return";
         // Return is this row's one gesture, and the loop's check of one action verifies it.
         field->userPressedReturn();
       }},
  };
  for (const auto& row : rows) {
    int actions = 0;
    row.run(actions);
    EXPECT_EQ(actions, 1) << row.name;
  }
}

TEST(PopUpButton, APullDownShowsItsFirstItemAndAPopUpItsSelection) {
  // The true argument makes a pull-down, which shows item 0 even though nothing was selected; the
  // pop-up shows its selected item 1.
  PopUpButton pullDown(Rect(), true);
  PopUpButton popUp;
  for (PopUpButton* button : {&pullDown, &popUp}) {
    button->addItem("Actions");
    button->addItem("Copy");
  }
  popUp.selectItemAtIndex(1);
  EXPECT_EQ(pullDown.shownTitle(), "Actions");
  EXPECT_EQ(popUp.shownTitle(), "Copy");
  // A pop-up with no items has no selection, reported as -1.
  EXPECT_EQ(PopUpButton().indexOfSelectedItem(), -1);
}
