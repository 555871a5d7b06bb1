#pragma once
// A button with a disclosure arrow that pops up a menu of proposals beside a text field: choosing
// one hands its title to menuItemFunc, and the binding writes that title into a string variable.
// The button shows no value of its own.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/bricks/Binding.h"
#include "toolkit/bricks/BuildDirective.h"
#include "toolkit/bricks/BuildDirectiveModifiers.h"
#include "toolkit/bricks/ControlBricks.h"
#include "toolkit/bricks/SmartMenuItem.h"
#include "toolkit/variables/AnyReadWriteVariable.h"

namespace pellora {

class FakeComboBoxButtonBrick : public PushButtonBrick {
 public:
  FakeComboBoxButtonBrick();

  std::function<void(const std::string& title, platform::MenuItem& item)> menuItemFunc;
  // Runs before the menu shows, to add what is costly to make with every change.
  std::function<void()> menuWillShow;

  // The button's action: the menu, its top left at the button's bounds origin.
  void showMenu();
  // A proposal in the menu; chosen, it runs the custom action when given, else hands its title
  // to menuItemFunc. At small and mini size its title has the font of that size.
  std::shared_ptr<SmartMenuItem> addItem(const std::string& title, std::function<void()> customAction = {});
};

class FakeComboBoxButtonBrickStringBinding : public Binding, public Unbindable {
 public:
  FakeComboBoxButtonBrickStringBinding(std::shared_ptr<FakeComboBoxButtonBrick> brick,
                                       AnyReadWriteVariable<std::string> variable)
      : brick(std::move(brick)), variable(std::move(variable)) {}

  std::shared_ptr<FakeComboBoxButtonBrick> brick;
  std::optional<AnyReadWriteVariable<std::string>> variable;

  std::shared_ptr<Binding> activate() override;
  void unbind() override {}
};

namespace BuildDirectivesNamespace {

class FakeComboBoxButton
    : public LeafCreatingBuildDirective,
      public BuildDirectiveModifiers<FakeComboBoxButton, FakeComboBoxButtonBrick, FakeComboBoxButtonBrickStringBinding> {
 public:
  explicit FakeComboBoxButton(AnyReadWriteVariable<std::string> variable) : variable(std::move(variable)) {}
  FakeComboBoxButton(const FakeComboBoxButton&) = default;
  static std::shared_ptr<FakeComboBoxButton> make(AnyReadWriteVariable<std::string> variable) {
    return std::make_shared<FakeComboBoxButton>(std::move(variable));
  }

  const AnyReadWriteVariable<std::string> variable;

  BuiltView buildLeaf() override;

 protected:
  std::string_view directiveName() const override { return "FakeComboBoxButton"; }
};

}  // namespace BuildDirectivesNamespace
}  // namespace pellora
