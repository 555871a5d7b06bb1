/*
 * Resolves a tag to a view carrying it below the container, or failing that to the container's
 * tagged layout guide. A Block applies its nested directives with a resolved view as their
 * container, collecting their constraints, and hands subject and target questions to its resolver.
 */
#include "toolkit/bricks/LayoutRecipes.h"

#include "platform/core/Log.h"
#include "toolkit/bricks/LayoutTagManager.h"
#include "toolkit/bricks/TaggedLayoutGuides.h"

namespace pellora::LayoutRecipeNamespace {

platform::LayoutItem* Tag::resolveItem(platform::View& anchor) const {
  // Views win over guides: the guide map is consulted only when no view below the anchor carries
  // this tag object.
  if (platform::View* view = LayoutTagManager::shared().firstViewWithTag(anchor, tag_)) return view;
  const TaggedLayoutGuideMap guides = taggedLayoutGuides(anchor);
  const auto guide = guides.find(tag_);
  return guide != guides.end() ? guide->second.get() : nullptr;
}

std::string Tag::resolverDebugDescription() const { return "LayoutTag(" + tag_->description() + ")"; }

ConstraintList Block::createConstraints(platform::View& containerView) const {
  platform::LayoutItem* item = resolver_->resolveItem(containerView);
  platform::View* view = item != nullptr ? item->asView() : nullptr;
  // A layout guide resolves to an item that is not a view, and an unknown tag to null; both end
  // here, since nested directives need a view as their container.
  if (view == nullptr) {
    platform::fatal("Block directive requires a view, not a layout guide: " + resolver_->resolverDebugDescription(),
                    "LayoutRecipes");
  }
  ConstraintList constraints;
  // The directive function is called on every createConstraints, so the nested list is built
  // afresh each time; constraints are concatenated in directive order.
  for (const auto& directive : layoutDirectives_()) {
    const ConstraintList made = directive->createConstraints(*view);
    constraints.insert(constraints.end(), made.begin(), made.end());
  }
  return constraints;
}

platform::LayoutItem* Block::subjectItem(platform::View& containerView) const {
  return resolver_->subjectItem(containerView);
}

platform::View* Block::constraintsTarget(platform::View& containerView) const {
  return resolver_->constraintsTarget(containerView);
}

}  // namespace pellora::LayoutRecipeNamespace
