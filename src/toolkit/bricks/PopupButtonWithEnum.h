#pragma once
// The directive of a pop-up button bound to a variable of an enumeration: it builds the brick and
// its binding and lets the configurator add the cases. The assembly activates the binding later,
// after the items are there, so the variable's case is selected at once.
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "toolkit/bricks/BuildDirective.h"
#include "toolkit/bricks/BuildDirectiveModifiers.h"
#include "toolkit/bricks/PopUpBindings.h"

namespace pellora::BuildDirectivesNamespace {

template <RawRepresentable T>
class PopupButtonWithEnum : public LeafCreatingBuildDirective,
                            public BuildDirectiveModifiers<PopupButtonWithEnum<T>, PopUpButtonBrick,
                                                           PopUpButtonBrickBinding<T>> {
 public:
  template <ReadWriteVariableOf<T> V>
  PopupButtonWithEnum(std::shared_ptr<V> variable, std::shared_ptr<EnumPopupButtonConfigurator<T>> configurator)
      : variable(loggingStart(variable, configurator.get())), configurator(std::move(configurator)) {
    platform::debugLog("PopupButtonWithEnum init [end]");
  }
  PopupButtonWithEnum(const PopupButtonWithEnum&) = default;

  template <ReadWriteVariableOf<T> V>
  static std::shared_ptr<PopupButtonWithEnum> make(std::shared_ptr<V> variable,
                                                   std::shared_ptr<EnumPopupButtonConfigurator<T>> configurator) {
    return std::make_shared<PopupButtonWithEnum>(std::move(variable), std::move(configurator));
  }

  const AnyReadWriteVariable<T> variable;
  const std::shared_ptr<EnumPopupButtonConfigurator<T>> configurator;

  BuiltView buildLeaf() override {
    platform::debugLog("PopupButtonWithEnum buildLeaf " + this->description());
    auto brick = std::make_shared<PopUpButtonBrick>();
    auto binding = brick->bind(variable);
    if (configurator) configurator->configure(*binding);
    return {binding, brick};
  }

 protected:
  std::string_view directiveName() const override { return "PopupButtonWithEnum"; }

 private:
  // Logs the start of the directive's making, naming the variable by its value; answers the variable.
  template <class V>
  static AnyReadWriteVariable<T> loggingStart(const std::shared_ptr<V>& variable,
                                              const EnumPopupButtonConfigurator<T>* configurator) {
    const std::string described = "variable(raw value " + std::to_string(RawRepresentation<T>::rawValue(variable->value())) + ")";
    platform::debugLog("PopupButtonWithEnum init [start] " + described + " " +
                          (configurator != nullptr ? configurator->description() : std::string("nil")));
    return AnyReadWriteVariable<T>(variable);
  }
};

}  // namespace pellora::BuildDirectivesNamespace
