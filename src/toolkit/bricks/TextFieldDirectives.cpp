#include "toolkit/bricks/TextFieldDirectives.h"

namespace pellora {

std::shared_ptr<Binding> TextFieldBinding::activate() {
  if (!brick || !variable) return shared_from_this();
  const std::weak_ptr<SmartTextField> weakField = brick;
  brick->returnKeyActionFunction = [written = *variable, weakField, owners = brick->returnKeyActionFunction]() mutable {
    if (auto field = weakField.lock()) written.setValue(field->stringValue());
    if (owners) owners();
  };
  brick->callsReturnKeyFunctionOnResigningFirstResponder = true;
  brick->callsReturnKeyFunctionOnTextHasChanged = true;
  // Held by the variable: it takes the value it is given rather than holding the variable.
  variable->addHotListener([weakField](const std::string& text) {
    if (auto field = weakField.lock()) field->setStringValue(text);
  });
  return shared_from_this();
}

std::shared_ptr<Binding> IntegerTextFieldBinding::activate() {
  if (!brick || !variable) return shared_from_this();
  const std::weak_ptr<IntegerTextField> weakField = brick;
  brick->returnKeyActionFunction = [written = *variable, weakField]() mutable {
    if (auto field = weakField.lock()) written.setValue(field->integerValue());
  };
  brick->callsReturnKeyFunctionOnResigningFirstResponder = true;
  brick->callsReturnKeyFunctionOnTextHasChanged = true;
  variable->addHotListener([weakField](const long long& value) {
    // While the user types "-" or empties the field, its value already equals the variable's:
    // rewriting the text would turn it into "0" under the user's fingers.
    if (auto field = weakField.lock(); field && field->integerValue() != value) field->setIntegerValue(value);
  });
  return shared_from_this();
}

namespace BuildDirectivesNamespace {

BuiltView StringInputField::buildLeaf() {
  auto field = std::make_shared<SmartTextField>(platform::Rect());
  field->regular();
  return {std::make_shared<TextFieldBinding>(field, AnyReadWriteVariable<std::string>(string)), field};
}

BuiltView IntegerInputField::buildLeaf() {
  auto field = std::make_shared<IntegerTextField>(platform::Rect());
  return {std::make_shared<IntegerTextFieldBinding>(field, AnyReadWriteVariable<long long>(string)), field};
}

BuiltView UnboundTextField::buildLeaf() {
  auto field = std::make_shared<SmartTextField>(platform::Rect());
  field->regular();
  return {nullptr, field};
}

}  // namespace BuildDirectivesNamespace
}  // namespace pellora
