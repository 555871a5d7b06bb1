#pragma once
// The text-field directives and their bindings: a field bound to a string variable, one bound to
// a whole number, and one without a variable whose owner installs its closures. A bound field
// writes its variable on every change of the text, on Return and whenever editing ends, and shows
// every value assigned to the variable from elsewhere.
#include <memory>
#include <string>

#include "toolkit/bricks/Binding.h"
#include "toolkit/bricks/BuildDirective.h"
#include "toolkit/bricks/BuildDirectiveModifiers.h"
#include "toolkit/bricks/IntegerTextField.h"
#include "toolkit/bricks/SmartTextField.h"
#include "toolkit/variables/AnyReadWriteVariable.h"
#include "toolkit/variables/StraightReadWriteVariable.h"

namespace pellora {

class TextFieldBinding : public Binding, public Unbindable {
 public:
  TextFieldBinding(std::shared_ptr<SmartTextField> brick, AnyReadWriteVariable<std::string> variable)
      : brick(std::move(brick)), variable(std::move(variable)) {}
  std::shared_ptr<SmartTextField> brick;
  std::optional<AnyReadWriteVariable<std::string>> variable;
  // The owner's own return closure still runs, after the variable has the new text.
  std::shared_ptr<Binding> activate() override;
  void unbind() override {}
};

class IntegerTextFieldBinding : public Binding, public Unbindable {
 public:
  IntegerTextFieldBinding(std::shared_ptr<IntegerTextField> brick, AnyReadWriteVariable<long long> variable)
      : brick(std::move(brick)), variable(std::move(variable)) {}
  std::shared_ptr<IntegerTextField> brick;
  std::optional<AnyReadWriteVariable<long long>> variable;
  // Replaces any return closure the owner had set.
  std::shared_ptr<Binding> activate() override;
  void unbind() override {}
};

// The binding of a field without a variable: does nothing.
class NilBinding : public Binding {
 public:
  std::shared_ptr<Binding> activate() override { return shared_from_this(); }
};

// Turns the field's bezel on in the given style, while building.
template <class Directive>
  requires std::derived_from<typename Directive::View, platform::TextField>
std::shared_ptr<Directive> bezeled(std::shared_ptr<Directive> directive) {
  return directive->style([](platform::TextField& field) { field.setBezeled(true); });
}

namespace BuildDirectivesNamespace {

class StringInputField : public LeafCreatingBuildDirective,
                         public BuildDirectiveModifiers<StringInputField, SmartTextField, TextFieldBinding,
                                                        DirectiveSemantics::reference> {
 public:
  explicit StringInputField(std::shared_ptr<StraightReadWriteVariable<std::string>> string) : string(std::move(string)) {}
  static std::shared_ptr<StringInputField> make(std::shared_ptr<StraightReadWriteVariable<std::string>> string) {
    return std::make_shared<StringInputField>(std::move(string));
  }
  std::shared_ptr<platform::View> leaf;
  const std::shared_ptr<StraightReadWriteVariable<std::string>> string;
  BuiltView buildLeaf() override;

 protected:
  std::string_view directiveName() const override { return "StringInputField"; }
};

class IntegerInputField : public LeafCreatingBuildDirective,
                          public BuildDirectiveModifiers<IntegerInputField, IntegerTextField, IntegerTextFieldBinding,
                                                         DirectiveSemantics::reference> {
 public:
  explicit IntegerInputField(std::shared_ptr<StraightReadWriteVariable<long long>> variable)
      : string(std::move(variable)) {}
  static std::shared_ptr<IntegerInputField> make(std::shared_ptr<StraightReadWriteVariable<long long>> variable) {
    return std::make_shared<IntegerInputField>(std::move(variable));
  }
  std::shared_ptr<platform::View> leaf;
  // Named so although it holds a whole number.
  const std::shared_ptr<StraightReadWriteVariable<long long>> string;
  BuiltView buildLeaf() override;

 protected:
  std::string_view directiveName() const override { return "IntegerInputField"; }
};

class UnboundTextField : public LeafCreatingBuildDirective,
                         public BuildDirectiveModifiers<UnboundTextField, SmartTextField, NilBinding,
                                                        DirectiveSemantics::reference> {
 public:
  static std::shared_ptr<UnboundTextField> make() { return std::make_shared<UnboundTextField>(); }
  std::shared_ptr<platform::View> leaf;
  BuiltView buildLeaf() override;

 protected:
  std::string_view directiveName() const override { return "UnboundTextField"; }
};

}  // namespace BuildDirectivesNamespace
}  // namespace pellora
