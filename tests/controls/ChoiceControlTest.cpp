// The choice controls and their bindings: the variable reaches the control at activation and on
// each change, and a user's click reaches the variable; the push-button directive's forms.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "../core/DebugTraces.h"
#include "toolkit/bricks/BuildDirectivesCore.h"
#include "toolkit/bricks/ControlBindings.h"
#include "toolkit/bricks/PushButtonDirective.h"
#include "toolkit/variables/StraightReadWriteVariable.h"

using namespace pellora;
using platform::ControlStateValue;

namespace {
// Wraps a value in a shared read-write variable. The type is deduced, so variableOf(true) gives a
// bool variable and variableOf(Choice::a) an enum one.
template <typename T>
std::shared_ptr<StraightReadWriteVariable<T>> variableOf(T value) {
  return std::make_shared<StraightReadWriteVariable<T>>(std::move(value));
}
}  // namespace

TEST(ChoiceControls, BoolBindingsShowTheVariableAndClicksWriteIt) {
  struct Case {
    bool initial;
    ControlStateValue shown;
    bool afterClick;
  };
  // Each case gives the variable's start value, the state the box must show for it, and the value
  // a click must write, which is its inverse.
  for (const Case& c : {Case{true, ControlStateValue::on, false}, Case{false, ControlStateValue::off, true}}) {
    auto box = std::make_shared<CheckBoxBrick>();
    auto ticked = variableOf(c.initial);
    std::make_shared<CheckBoxBrickBinding>(box, ticked)->activate();
    EXPECT_EQ(box->state(), c.shown) << "shown before any event";
    // A click toggles the box and writes the new state back, true to false or false to true.
    box->performClick();
    EXPECT_EQ(ticked->value(), c.afterClick);
    EXPECT_EQ(box->state(), c.afterClick ? ControlStateValue::on : ControlStateValue::off);
    ticked->setValue(c.initial);
    EXPECT_EQ(box->state(), c.shown) << "follows the variable";

    auto radio = std::make_shared<RadioButtonBrick>();
    auto chosen = variableOf(c.initial);
    std::make_shared<RadioButtonBrickBinding>(radio, chosen)->activate();
    EXPECT_EQ(radio->state(), c.shown);
    // A click turns an off radio button on and leaves an on one on, so either way the variable
    // ends true.
    radio->performClick();
    EXPECT_TRUE(chosen->value()) << "an on radio button stays on when clicked again";
  }
}

TEST(ChoiceControls, StateValueCheckBoxShowsMixedAndClicksNeverWriteIt) {
  // Each pair gives the state the variable starts in and the state a click must write; a mixed box
  // clicks to on.
  for (const auto& [initial, written] : {std::pair{ControlStateValue::mixed, ControlStateValue::on},
                                        std::pair{ControlStateValue::on, ControlStateValue::off},
                                        std::pair{ControlStateValue::off, ControlStateValue::on}}) {
    auto box = std::make_shared<ButtonStateValueCheckBoxBrick>();
    EXPECT_EQ(box->font().pointSize, 13);
    auto state = variableOf(initial);
    std::make_shared<ButtonStateValueCheckBoxBrickBinding>(box, state)->activate();
    EXPECT_EQ(box->state(), initial);
    box->performClick();
    EXPECT_EQ(state->value(), written);
    // A second click from on or off writes the other of the two, never mixed.
    box->performClick();
    EXPECT_NE(state->value(), ControlStateValue::mixed);
  }
}

TEST(ChoiceControls, RadioButtonsOnOneVariableFormAGroup) {
  enum class Choice { a, b };
  auto choice = variableOf(Choice::a);
  std::vector<Choice> heard;
  // A cold listener is not called when it is added, so it hears only the values written by the
  // clicks below.
  choice->addColdListener([&](const Choice& value) { heard.push_back(value); });
  auto a = std::make_shared<RadioButtonBrick>();
  auto b = std::make_shared<RadioButtonBrick>();
  std::make_shared<RadioButtonEnumBinding<Choice>>(a, choice, Choice::a)->activate();
  // Both buttons share one variable, and each is on only while the variable holds that button's
  // value.
  std::make_shared<RadioButtonEnumBinding<Choice>>(b, choice, Choice::b)->activate();
  EXPECT_EQ(a->state(), ControlStateValue::on);
  EXPECT_EQ(b->state(), ControlStateValue::off);
  // Clicking b writes Choice::b, and a, bound to the same variable, turns off.
  b->performClick();
  EXPECT_EQ(choice->value(), Choice::b);
  EXPECT_EQ(a->state(), ControlStateValue::off);
  EXPECT_EQ(b->state(), ControlStateValue::on);
  b->performClick();
  EXPECT_EQ(b->state(), ControlStateValue::on);
  EXPECT_THAT(heard, testing::ElementsAre(Choice::b, Choice::b)) << "a click on the chosen button writes it again";

  // Strings likewise; buttons of another variable beside them are not coupled.
  auto city = variableOf(std::string("Paris"));
  auto paris = std::make_shared<RadioButtonBrick>();
  auto lyon = std::make_shared<RadioButtonBrick>();
  std::make_shared<RadioButtonStringBinding>(paris, city, "Paris")->activate();
  std::make_shared<RadioButtonStringBinding>(lyon, city, "Lyon")->activate();
  lyon->performClick();
  EXPECT_EQ(city->value(), "Lyon");
  EXPECT_EQ(paris->state(), ControlStateValue::off);
  EXPECT_EQ(b->state(), ControlStateValue::on);
}

TEST(ChoiceControls, SwitchSliderColourWellAndDatePickerReportUserChanges) {
  auto toggle = std::make_shared<SwitchBrick>();
  std::vector<bool> switched;
  // The switch reports each click's new state: on, then off.
  toggle->checkBoxChangeFunc = [&](bool on) { switched.push_back(on); };
  toggle->performClick();
  toggle->performClick();
  EXPECT_THAT(switched, testing::ElementsAre(true, false));
  toggle->small();
  EXPECT_EQ(toggle->font().pointSize, 11);

  auto slider = std::make_shared<SliderBrick>();
  slider->setMaxValue(10);
  // The action calls actionMethod, which passes the moved value through sliderValueChangedFunc;
  // without that closure it stops, as the death test below shows.
  slider->setAction([&](platform::Control&) { slider->actionMethod(); });
  slider->sliderValueChangedFunc = [](float value) { return value; };
  // userMovedTo sets the value and fires the action, as a drag by the user would.
  slider->userMovedTo(2.25);
  EXPECT_FLOAT_EQ(slider->floatValue(), 2.25f) << "a fractional value is kept";
  slider->sliderValueChangedFunc = [](float value) { return std::round(value); };
  slider->userMovedTo(3.6);
  EXPECT_FLOAT_EQ(slider->floatValue(), 4.0f) << "the snapped value is written back";
  slider->setNumberOfTickMarks(5);
  // With five tick marks, the first, middle and last all report an empty rect.
  for (int index : {0, 2, 4}) EXPECT_EQ(slider->rectOfTickMark(index), platform::Rect());

  auto well = std::make_shared<ColorWellBrick>();
  std::vector<platform::Color> colours;
  well->valueChangedFunc = [&](const platform::Color& colour) { colours.push_back(colour); };
  well->setColor(platform::Color::black());
  well->userChoseColor(platform::Color::white());
  EXPECT_THAT(colours, testing::ElementsAre(platform::Color::white())) << "only the user's change is reported";

  auto picker = std::make_shared<DatePickerBrick>();
  auto date = variableOf(platform::Date::fromUnixSeconds(1704164645));  // 2024-01-02 03:04:05 UTC
  const DebugTracesOn traces;  // the binding traces each date it shows
  // Stdout is captured across activation and the user's change, so exactly two traced dates are
  // printed: the starting one and the epoch.
  testing::internal::CaptureStdout();
  std::make_shared<DatePickerBrickBinding>(picker, date)->activate();
  EXPECT_EQ(picker->dateValue(), date->value());
  // The user's new date is written to the variable and shown by the picker.
  picker->userChangedDate(platform::Date::fromUnixSeconds(0));
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(date->value(), platform::Date::fromUnixSeconds(0));
  EXPECT_EQ(picker->dateValue(), platform::Date::fromUnixSeconds(0));
  EXPECT_EQ(printed, "2024-01-02 03:04:05 +0000\n1970-01-01 00:00:00 +0000\n");
}

TEST(ChoiceControls, PushButtonDirectiveForms) {
  namespace D = BuildDirectivesNamespace;
  auto image = platform::Image::withDrawingHandler(platform::Size{16, 16}, false, [](const platform::Rect&) { return true; });
  int clicks = 0;
  // Four directives: a titled push button with an image, a click closure and the OK role; an
  // image-only one; a help button; and a small titled one.
  const auto assembly = build({std::make_shared<D::PushButton>("Apply", image, false)->onClick([&] { ++clicks; })->makeOkButton(),
                               D::PushButton::withImage(image), D::PushButton::helpButton(),
                               D::PushButton::withTitle("Reset")->small()});
  ASSERT_EQ(assembly->views.size(), 4u);
  auto& apply = static_cast<PushButtonBrick&>(*assembly->views[0]);
  EXPECT_EQ(apply.title(), "Apply");
  EXPECT_EQ(apply.image(), nullptr) << "a title wins over an image";
  // makeOkButton makes Return the key equivalent.
  EXPECT_EQ(apply.keyEquivalent(), "\r");
  EXPECT_EQ(apply.font().pointSize, 13);
  apply.performClick();
  EXPECT_EQ(clicks, 1) << "the click closure is in place before activation";
  auto& imageOnly = static_cast<PushButtonBrick&>(*assembly->views[1]);
  EXPECT_EQ(imageOnly.image(), image);
  // After the build, the image reports itself as a template.
  EXPECT_TRUE(image->isTemplate());
  auto& help = static_cast<PushButtonBrick&>(*assembly->views[2]);
  EXPECT_EQ(help.title(), "");
  EXPECT_EQ(help.bezelStyle(), platform::BezelStyle::helpButton);
  help.performClick();  // does nothing
  auto& reset = static_cast<PushButtonBrick&>(*assembly->views[3]);
  // small sets both the control size and an 11-point font.
  EXPECT_EQ(reset.controlSize(), platform::ControlSize::small);
  EXPECT_EQ(reset.font().pointSize, 11);
  EXPECT_TRUE(reset.acceptsFirstResponder());
}

TEST(ChoiceControlsDeathTest, ProgrammingErrorsStop) {
  // A push button with no title, no image and no help role stops at buildLeaf.
  EXPECT_DEATH(BuildDirectivesNamespace::PushButton(std::nullopt, nullptr, false).buildLeaf(),
               "push button either needs image or title, or must be help button");
  // A colour well has no small size, so small stops.
  EXPECT_DEATH(ColorWellBrick().small(), "ColorWellBrick can not support small size");
  EXPECT_DEATH(
      {
        SliderBrick slider;
        slider.actionMethod();
      },
      "value closure not set");
}
