#pragma once
// Bindings of the choice controls: activation sets the control from its variable at once and on
// every change (a hot listener), and lets the user's action write the variable. The variable's
// listener holds the brick weakly and the brick's closure holds the variable, so neither keeps the
// other in a cycle: the brick lives with its view tree, the variable with its owners and the brick.
#include <memory>
#include <string>

#include <optional>
#include "toolkit/bricks/Binding.h"
#include "toolkit/bricks/ControlBricks.h"
#include "toolkit/variables/AnyReadWriteVariable.h"

namespace pellora {

namespace detail {
inline platform::ControlStateValue onOff(bool on) {
  return on ? platform::ControlStateValue::on : platform::ControlStateValue::off;
}

// Wires the brick's own action method as its action.
template <class Brick>
void targetItself(Brick& brick) {
  brick.setAction([&brick](platform::Control&) { brick.actionMethod(); });
}
}  // namespace detail

// A check box or radio button showing a Bool, or a check box showing a state value.
template <class Brick, class Value>
class StateBinding : public Binding, public Unbindable {
 public:
  StateBinding(std::shared_ptr<Brick> brick, AnyReadWriteVariable<Value> variable)
      : brick(std::move(brick)), variable(std::move(variable)) {}

  std::shared_ptr<Brick> brick;
  std::optional<AnyReadWriteVariable<Value>> variable;

  std::shared_ptr<Binding> activate() override {
    if (variable) {
      variable->addHotListener([weakBrick = std::weak_ptr<Brick>(brick)](const Value& value) {
        if (auto shown = weakBrick.lock()) shown->setState(stateOf(value));
      });
    }
    if (brick) {
      closureOf(*brick) = [written = variable](bool on) mutable {
        if (written) written->setValue(valueOf(on));
      };
      detail::targetItself(*brick);
    }
    return shared_from_this();
  }
  void unbind() override {}

 private:
  static platform::ControlStateValue stateOf(bool on) { return detail::onOff(on); }
  static platform::ControlStateValue stateOf(platform::ControlStateValue state) { return state; }
  static Value valueOf(bool on) {
    if constexpr (std::is_same_v<Value, bool>) {
      return on;
    } else {
      return detail::onOff(on);
    }
  }
  static std::function<void(bool)>& closureOf(RadioButtonBrick& brick) { return brick.actualRadioButtonFunc; }
  template <class Box>
  static std::function<void(bool)>& closureOf(Box& brick) {
    return brick.actualCheckboxFunc;
  }
};

using CheckBoxBrickBinding = StateBinding<CheckBoxBrick, bool>;
using ButtonStateValueCheckBoxBrickBinding = StateBinding<ButtonStateValueCheckBoxBrick, platform::ControlStateValue>;
using RadioButtonBrickBinding = StateBinding<RadioButtonBrick, bool>;

// A radio button that stands for one value of a variable. Buttons bound to one variable with
// different values form a group: a click writes the button's value, and each button turns itself
// on or off from the variable.
template <typename T>
class RadioButtonEnumBinding : public Binding, public Unbindable {
 public:
  RadioButtonEnumBinding(std::shared_ptr<RadioButtonBrick> brick, AnyReadWriteVariable<T> variable, T value)
      : brick(std::move(brick)), variable(std::move(variable)), value(std::move(value)) {}

  std::shared_ptr<RadioButtonBrick> brick;
  std::optional<AnyReadWriteVariable<T>> variable;
  T value;

  std::shared_ptr<Binding> activate() override {
    if (brick) {
      brick->actualRadioButtonFunc = [written = variable, value = value](bool) mutable {
        if (written) written->setValue(value);
      };
      detail::targetItself(*brick);
    }
    if (variable) {
      variable->addHotListener([weakBrick = std::weak_ptr<RadioButtonBrick>(brick), value = value](const T& newValue) {
        if (auto shown = weakBrick.lock()) shown->setState(detail::onOff(newValue == value));
      });
    }
    return shared_from_this();
  }
  void unbind() override {}
};

using RadioButtonStringBinding = RadioButtonEnumBinding<std::string>;

// A date picker showing a date variable; each change prints the date on standard output.
class DatePickerBrickBinding : public Binding, public Unbindable {
 public:
  DatePickerBrickBinding(std::shared_ptr<DatePickerBrick> brick, AnyReadWriteVariable<platform::Date> variable)
      : brick(std::move(brick)), variable(std::move(variable)) {}

  std::shared_ptr<DatePickerBrick> brick;
  std::optional<AnyReadWriteVariable<platform::Date>> variable;

  std::shared_ptr<Binding> activate() override;
  void unbind() override {}
};

}  // namespace pellora
