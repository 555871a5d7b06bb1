#pragma once
// Bindings of the pop-up button and the segmented control to a variable of an enumeration whose
// raw value is a whole number, their configurators (which fill a control with the cases), and the
// plain whole-number pop-up binding. A pop-up's items carry their case's raw value as tag: the
// variable selects the item with its tag, and choosing an item writes the item's case.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "toolkit/bricks/Binding.h"
#include "toolkit/bricks/PopUpBricks.h"
#include "toolkit/bricks/SmartMenuItem.h"
#include "toolkit/variables/AnyReadWriteVariable.h"
#include "toolkit/variables/RawRepresentation.h"

namespace pellora {

namespace detail {
template <RawRepresentable T>
int tagOf(const T& value) {
  return static_cast<int>(RawRepresentation<T>::rawValue(value));
}
}  // namespace detail

template <class T>
class EnumPopupButtonConfigurator;

template <class T>
class PopUpButtonBrickBinding : public Binding, public Unbindable {
 public:
  PopUpButtonBrickBinding(std::shared_ptr<PopUpButtonBrick> brick, AnyReadWriteVariable<T> variable)
      : brick_(std::move(brick)), variable_(std::move(variable)) {}

  // Selects the item of the variable's case, now and on every change. The items' own actions
  // write the variable.
  std::shared_ptr<Binding> activate() override {
    if (variable_) {
      variable_->addHotListener([weakBrick = std::weak_ptr<PopUpButtonBrick>(brick_)](const T& value) {
        if (auto shown = weakBrick.lock()) shown->selectItemWithTag(detail::tagOf(value));
      });
    }
    return shared_from_this();
  }
  void unbind() override {}

  void configure(EnumPopupButtonConfigurator<T>& configurator) { configurator.configure(*this); }

  // An item with the title as given (callers pass localized texts) that writes the case when
  // chosen; none without a pop-up.
  std::shared_ptr<SmartMenuItem> addItem(const std::string& title, T value) {
    if (!brick_ || !brick_->menu()) return nullptr;
    auto item = std::make_shared<SmartMenuItem>(title, [written = variable_, value]() mutable {
      if (written) written->setValue(value);
    });
    item->setTag(detail::tagOf(value));
    brick_->addItem(item);
    return item;
  }

 private:
  std::shared_ptr<PopUpButtonBrick> brick_;
  std::optional<AnyReadWriteVariable<T>> variable_;
};

template <class T>
std::shared_ptr<PopUpButtonBrickBinding<T>> PopUpButtonBrick::bind(AnyReadWriteVariable<T> variable) {
  return std::make_shared<PopUpButtonBrickBinding<T>>(std::static_pointer_cast<PopUpButtonBrick>(shared_from_this()),
                                                      std::move(variable));
}

// Shows a whole number as the item with that tag; its owner fills the pop-up and writes the number.
class PopUpButtonBrickSimpleIntBinding : public Binding, public Unbindable {
 public:
  PopUpButtonBrickSimpleIntBinding(std::shared_ptr<PopUpButtonBrick> brick, AnyReadWriteVariable<int> variable)
      : brick(std::move(brick)), variable(std::move(variable)) {}

  std::shared_ptr<PopUpButtonBrick> brick;
  std::optional<AnyReadWriteVariable<int>> variable;

  std::shared_ptr<Binding> activate() override {
    if (variable) {
      variable->addHotListener([weakBrick = std::weak_ptr<PopUpButtonBrick>(brick)](const int& value) {
        if (auto shown = weakBrick.lock()) shown->selectItemWithTag(value);
      });
    }
    return shared_from_this();
  }
  void unbind() override {}
};

// Selects the segment whose tag is the case's raw value, and writes the case whose raw value is the
// index the user selected: segment i must carry tag i and stand for the case with raw value i.
template <class T>
class SegmentedControlBrickBinding : public Binding, public Unbindable {
 public:
  SegmentedControlBrickBinding(std::shared_ptr<SegmentedControlBrick> brick, AnyReadWriteVariable<T> variable)
      : brick(std::move(brick)), variable(std::move(variable)) {}

  std::shared_ptr<SegmentedControlBrick> brick;
  std::optional<AnyReadWriteVariable<T>> variable;

  std::shared_ptr<Binding> activate() override {
    if (variable) {
      variable->addHotListener([weakBrick = std::weak_ptr<SegmentedControlBrick>(brick)](const T& value) {
        if (auto shown = weakBrick.lock()) shown->selectSegmentWithTag(detail::tagOf(value));
      });
    }
    if (brick) {
      brick->selectionChangedFunction = [written = variable](int index) mutable {
        if (!written) return;
        const auto chosen = RawRepresentation<T>::fromRawValue(static_cast<typename RawRepresentation<T>::RawValue>(index));
        if (!chosen) platform::fatal("SegmentedControlBrickBinding: no case for segment " + std::to_string(index));
        written->setValue(*chosen);
      };
    }
    return shared_from_this();
  }
  void unbind() override {}
};

// Fills a pop-up bound to T with T's cases; this one adds nothing.
template <class T>
class EnumPopupButtonConfigurator {
 public:
  virtual ~EnumPopupButtonConfigurator() = default;
  virtual void configure(PopUpButtonBrickBinding<T>&) {}
  // How log lines name it.
  virtual std::string description() const { return "EnumPopupButtonConfigurator"; }
};

// Fills a segmented control bound to T; this one adds nothing.
template <class T>
class EnumSegmentedControlConfigurator {
 public:
  virtual ~EnumSegmentedControlConfigurator() = default;
  virtual void configure(SegmentedControlBrickBinding<T>&) {}
};

}  // namespace pellora
