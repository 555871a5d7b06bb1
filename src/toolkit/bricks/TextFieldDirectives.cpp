#include "toolkit/bricks/TextFieldDirectives.h"

namespace pellora {

std::shared_ptr<Binding> TextFieldBinding::activate() {
  auto self = std::static_pointer_cast<TextFieldBinding>(shared_from_this());
  if (!brick || !variable) return self;
  brick->returnKeyActionFunction = [self, owners = brick->returnKeyActionFunction] {
    self->variable->setValue(self->brick->stringValue());
    if (owners) owners();
  };
  brick->callsReturnKeyFunctionOnResigningFirstResponder = true;
  brick->callsReturnKeyFunctionOnTextHasChanged = true;
  variable->addHotListener([self](const std::string&) { self->brick->setStringValue(self->variable->value()); });
  return self;
}

std::shared_ptr<Binding> IntegerTextFieldBinding::activate() {
  auto self = std::static_pointer_cast<IntegerTextFieldBinding>(shared_from_this());
  if (!brick || !variable) return self;
  brick->returnKeyActionFunction = [self] { self->variable->setValue(self->brick->integerValue()); };
  brick->callsReturnKeyFunctionOnResigningFirstResponder = true;
  brick->callsReturnKeyFunctionOnTextHasChanged = true;
  variable->addHotListener([self](const long long& value) {
    // While the user types "-" or empties the field, its value already equals the variable's:
    // rewriting the text would turn it into "0" under the user's fingers.
    if (self->brick->integerValue() != value) {
      self->brick->setIntegerValue(value);
    }
  });
  return self;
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
