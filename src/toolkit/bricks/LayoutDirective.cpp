/*
 * Installs layout directives on a container. Each directive makes its constraints for the
 * container and adds them to the view it names as target.
 */
#include "toolkit/bricks/LayoutDirective.h"

#include "platform/core/Log.h"

namespace pellora {

platform::View* constraintTarget(platform::LayoutItem& item) {
  platform::View* owner = item.owningView();
  // A layout item with no owning view has nowhere to install constraints, so the program stops.
  if (owner == nullptr) platform::fatal("LayoutItem has no owning view for constraint installation", "Layout");
  return owner;
}

void applyLayoutDirectives(const LayoutDirectiveList& directives, platform::View& containerView) {
  for (const auto& directive : directives) {
    const ConstraintList constraints = directive->createConstraints(containerView);
    directive->constraintsTarget(containerView)->addConstraints(constraints);
  }
}

}  // namespace pellora
