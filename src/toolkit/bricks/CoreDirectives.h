/*
 * Declares the core build directives, each made through a static factory that returns a shared
 * pointer. Container directives keep their children in buildDirectives and build an empty
 * container view; leaf directives return one view. Each built view comes paired with a binding, or
 * with null when none is needed. The fragment walls add the installation decorator in their
 * constructors, so the caller never adds it. Only the dynamic fragment wall returns a binding,
 * which ties the wall's visibility to a variable through the hide test.
 */
#pragma once
// The toolkit core's own directives: the plain wall, the fragment walls (one hidden while a
// variable says so), a view made elsewhere taken into the tree, and a horizontal divider.
#include <functional>
#include <memory>

#include "platform/core/Log.h"
#include "platform/ui/Box.h"
#include "toolkit/bricks/BuildDirective.h"
#include "toolkit/bricks/BuildDirectiveModifiers.h"
#include "toolkit/bricks/FragmentWall.h"
#include "toolkit/bricks/FragmentWallBinding.h"
#include "toolkit/bricks/InstallationExecutables.h"
#include "toolkit/bricks/Wall.h"
#include "toolkit/variables/AnyReadOnlyVariable.h"

namespace pellora::BuildDirectivesNamespace {

// The fragment walls' first decorator: their installation in the fragment stack they are built in.
DecoratorPtr fragmentInstallation();

// Inside this namespace, Wall names this directive, so the toolkit view it builds has to be
// written pellora::Wall.
class Wall : public ContainerCreatingBuildDirective, public BuildDirectiveModifiers<Wall, pellora::Wall> {
 public:
  explicit Wall(ChildDirectives children = nullptr) { buildDirectives = std::move(children); }
  static std::shared_ptr<Wall> make(ChildDirectives children = nullptr) { return std::make_shared<Wall>(std::move(children)); }
  BuiltView buildContainer() override;

 protected:
  std::string_view directiveName() const override { return "Wall"; }
};

class FragmentWall : public ContainerCreatingBuildDirective,
                     public BuildDirectiveModifiers<FragmentWall, pellora::FragmentWall> {
 public:
  explicit FragmentWall(ChildDirectives children = nullptr);
  static std::shared_ptr<FragmentWall> make(ChildDirectives children = nullptr) {
    return std::make_shared<FragmentWall>(std::move(children));
  }
  BuiltView buildContainer() override;

 protected:
  std::string_view directiveName() const override { return "FragmentWall"; }
};

// A fragment hidden while the closure answers true for the variable's value.
template <typename T>
class DynamicFragmentWall
    : public ContainerCreatingBuildDirective,
      public BuildDirectiveModifiers<DynamicFragmentWall<T>, pellora::FragmentWall, FragmentWallBinding<T>> {
 public:
  using Test = std::function<bool(const T&)>;

  // Keeps the hide test and the variable for buildContainer, which hands both to a new binding on
  // each build.
  DynamicFragmentWall(AnyReadOnlyVariable<T> variable, Test hideWhen, ChildDirectives children)
      : shouldHideClosure(std::move(hideWhen)), variable(std::move(variable)) {
    platform::debugLog("first");
    buildDirectives = std::move(children);
    decorators.push_back(fragmentInstallation());
    platform::debugLog("second");
  }
  static std::shared_ptr<DynamicFragmentWall> hideWhen(AnyReadOnlyVariable<T> variable, Test hideWhen,
                                                       ChildDirectives children) {
    return std::make_shared<DynamicFragmentWall>(std::move(variable), std::move(hideWhen), std::move(children));
  }
  static std::shared_ptr<DynamicFragmentWall> showWhen(AnyReadOnlyVariable<T> variable, Test showWhen,
                                                       ChildDirectives children) {
    // showWhen is hideWhen with the test negated: a wall shown when the value is 3 is hidden for
    // every other value.
    return hideWhen(
        std::move(variable), [showWhen = std::move(showWhen)](const T& value) { return !showWhen(value); },
        std::move(children));
  }

  Test shouldHideClosure;
  AnyReadOnlyVariable<T> variable;

  BuiltView buildContainer() override {
    // The binding and the returned view share one wall, so the binding hides or shows exactly the
    // view placed in the tree.
    auto wall = std::make_shared<pellora::FragmentWall>();
    platform::debugLog("DynamicFragmentWall building container");
    // Each build makes a fresh wall and binding, copying the variable and the test into the
    // binding.
    return {std::make_shared<FragmentWallBinding<T>>(wall, variable, shouldHideClosure), wall};
  }

 protected:
  std::string_view directiveName() const override { return "DynamicFragmentWall"; }
};

// A view made elsewhere, taken into the tree unchanged.
class EmbeddedControl : public LeafCreatingBuildDirective,
                        public BuildDirectiveModifiers<EmbeddedControl, platform::View> {
 public:
  explicit EmbeddedControl(std::shared_ptr<platform::View> embeddedControl)
      : embeddedControl(std::move(embeddedControl)) {}
  static std::shared_ptr<EmbeddedControl> make(std::shared_ptr<platform::View> embeddedControl) {
    return std::make_shared<EmbeddedControl>(std::move(embeddedControl));
  }
  // Each build returns the same view object, with no binding, rather than making a new one.
  BuiltView buildLeaf() override { return {nullptr, embeddedControl}; }

  const std::shared_ptr<platform::View> embeddedControl;

 protected:
  std::string_view directiveName() const override { return "EmbeddedControl"; }
};

// A one-point separator line across its container. Modifiers change it in place.
class HorizontalDivider : public LeafCreatingBuildDirective,
                          public BuildDirectiveModifiers<HorizontalDivider, platform::Box, NullBinding,
                                                         DirectiveSemantics::reference> {
 public:
  static std::shared_ptr<HorizontalDivider> make() { return std::make_shared<HorizontalDivider>(); }
  // Builds a fresh separator box on each call; the leaf field is left untouched.
  BuiltView buildLeaf() override;

  // Not used by the build.
  std::shared_ptr<platform::View> leaf;

 protected:
  std::string_view directiveName() const override { return "HorizontalDivider"; }
};

}  // namespace pellora::BuildDirectivesNamespace
