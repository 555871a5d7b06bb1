#pragma once
// A directive subject that stands for a layout item found at layout time (a tag reference, a view
// capture). As a directive it makes no constraints of its own; an item it cannot find stops the
// program.
#include <string>

#include "toolkit/bricks/LayoutDirective.h"

namespace pellora {

class ViewResolver : public LayoutDirective {
 public:
  // The item the resolver stands for, relative to an anchor view (the container being laid out).
  virtual platform::LayoutItem* resolveItem(platform::View& anchor) const = 0;
  virtual std::string resolverDebugDescription() const = 0;

  ConstraintList createConstraints(platform::View&) const override { return {}; }
  platform::LayoutItem* subjectItem(platform::View& containerView) const override;
  platform::View* constraintsTarget(platform::View& containerView) const override;
};

}  // namespace pellora
