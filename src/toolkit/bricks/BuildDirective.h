#pragma once
// Build directives: descriptions of views to make. A directive makes a leaf view, or a container
// view with child directives; it names the view with tags and carries decorators to apply to it
// once it exists. The build pipeline turns a list of them into views and an assembly.
// Directives are owned by shared pointers (each kind has a `make`).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"
#include "toolkit/bricks/Binding.h"
#include "toolkit/bricks/Decorator.h"
#include "toolkit/bricks/LayoutTag.h"

namespace pellora {

class BuildDirective;
using BuildDirectivePtr = std::shared_ptr<BuildDirective>;
using BuildDirectiveList = std::vector<BuildDirectivePtr>;

class BuildDirectiveConvertible {
 public:
  virtual ~BuildDirectiveConvertible() = default;
  virtual BuildDirectiveList asBuildDirective() = 0;
};

// What a directive built: its view (a container may decide not to exist) and its binding, if any.
struct BuiltView {
  BindingPtr binding;
  std::shared_ptr<platform::View> view;
};

class BuildDirective : public BuildDirectiveConvertible, public std::enable_shared_from_this<BuildDirective> {
 public:
  std::vector<LayoutTagPtr> tags;
  std::vector<DecoratorPtr> decorators;

  // A directive stands for the list of itself.
  BuildDirectiveList asBuildDirective() override { return {shared_from_this()}; }
  // For the build's log: the kind of directive and its tags.
  std::string description() const;

 protected:
  virtual std::string_view directiveName() const = 0;
};

class LeafCreatingBuildDirective : public BuildDirective {
 public:
  virtual BuiltView buildLeaf() = 0;
};

class ContainerCreatingBuildDirective : public BuildDirective {
 public:
  using ChildDirectives = std::function<BuildDirectiveList()>;

  // The children, made when the container's turn comes in the build.
  ChildDirectives buildDirectives;
  // Without a view the container decided not to exist; its children go into its parent.
  virtual BuiltView buildContainer() = 0;
};

}  // namespace pellora
