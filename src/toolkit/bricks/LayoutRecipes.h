#pragma once
// Layout recipes: naming views by tag in directives, and applying directives inside a named view.
#include <functional>

#include "toolkit/bricks/LayoutTag.h"
#include "toolkit/bricks/ViewResolver.h"

namespace pellora::LayoutRecipeNamespace {

// A reference to the view carrying a tag below the container (or the container's tagged guide).
class Tag : public ViewResolver {
 public:
  explicit Tag(LayoutTagPtr tag) : tag_(std::move(tag)) {}
  static std::shared_ptr<const Tag> make(LayoutTagPtr tag) { return std::make_shared<const Tag>(std::move(tag)); }

  const LayoutTagPtr& tag() const { return tag_; }
  platform::LayoutItem* resolveItem(platform::View& anchor) const override;
  std::string resolverDebugDescription() const override;

 private:
  LayoutTagPtr tag_;
};

// Directives applied with a resolved view as their container.
class Block : public LayoutDirective {
 public:
  using Directives = std::function<LayoutDirectiveList()>;
  Block(std::shared_ptr<const ViewResolver> resolver, Directives layoutDirectives)
      : resolver_(std::move(resolver)), layoutDirectives_(std::move(layoutDirectives)) {}

  const std::shared_ptr<const ViewResolver>& resolver() const { return resolver_; }
  ConstraintList createConstraints(platform::View& containerView) const override;
  platform::LayoutItem* subjectItem(platform::View& containerView) const override;
  platform::View* constraintsTarget(platform::View& containerView) const override;

 private:
  std::shared_ptr<const ViewResolver> resolver_;
  Directives layoutDirectives_;
};

}  // namespace pellora::LayoutRecipeNamespace
