/*
 * Turns a subclass's resolveItem into the subject item, calling fatal on null; constraintsTarget
 * goes through it and so never dereferences null.
 */
#include "toolkit/bricks/ViewResolver.h"

#include "platform/core/Log.h"

namespace pellora {

platform::LayoutItem* ViewResolver::subjectItem(platform::View& containerView) const {
  platform::LayoutItem* item = resolveItem(containerView);
  if (item == nullptr) platform::fatal("could not resolve item: " + resolverDebugDescription(), "LayoutRecipes");
  return item;
}

platform::View* ViewResolver::constraintsTarget(platform::View& containerView) const {
  return constraintTarget(*subjectItem(containerView));
}

}  // namespace pellora
