#pragma once
// Directives the tests need beyond the core ones: any container view made by a closure, and a leaf
// with a binding that counts its activations.
#include <functional>
#include <memory>

#include "toolkit/bricks/BuildDirectiveModifiers.h"

namespace pellora::testing_directives {

// A container of the given view kind; `make` may answer no view.
template <class ViewKind>
class Container : public ContainerCreatingBuildDirective,
                  public BuildDirectiveModifiers<Container<ViewKind>, ViewKind> {
 public:
  using Maker = std::function<std::shared_ptr<ViewKind>()>;
  Container(Maker maker, ChildDirectives children) : maker(std::move(maker)) { buildDirectives = std::move(children); }
  static std::shared_ptr<Container> make(ChildDirectives children = nullptr) {
    return std::make_shared<Container>([] { return std::make_shared<ViewKind>(); }, std::move(children));
  }
  static std::shared_ptr<Container> none(ChildDirectives children) {
    return std::make_shared<Container>([] { return nullptr; }, std::move(children));
  }
  BuiltView buildContainer() override { return {nullptr, maker()}; }
  Maker maker;

 protected:
  std::string_view directiveName() const override { return "TestContainer"; }
};

class CountingBinding : public Binding {
 public:
  std::shared_ptr<Binding> activate() override {
    ++activations;
    return shared_from_this();
  }
  int activations = 0;
};

class UnbindableBinding : public CountingBinding, public Unbindable {
 public:
  void unbind() override {}
};

// A plain view bound by a counting binding (or, unbindable, by one that can let go).
class BoundLeaf : public LeafCreatingBuildDirective,
                  public BuildDirectiveModifiers<BoundLeaf, platform::View, CountingBinding> {
 public:
  explicit BoundLeaf(bool unbindable = false) : unbindable(unbindable) {}
  static std::shared_ptr<BoundLeaf> make(bool unbindable = false) { return std::make_shared<BoundLeaf>(unbindable); }
  BuiltView buildLeaf() override {
    binding = unbindable ? std::make_shared<UnbindableBinding>() : std::make_shared<CountingBinding>();
    return {binding, std::make_shared<platform::View>()};
  }
  bool unbindable;
  std::shared_ptr<CountingBinding> binding;

 protected:
  std::string_view directiveName() const override { return "BoundLeaf"; }
};

// Neither leaf nor container.
class Neither : public BuildDirective {
 protected:
  std::string_view directiveName() const override { return "Neither"; }
};

}  // namespace pellora::testing_directives
