#pragma once
// One step of a constraint maker that relates its subject to another view (in practice the
// subject's container); constraints go into the maker's list.
#include "toolkit/bricks/LayoutConstraintMaker.h"

namespace pellora {

class LayoutConstraintMakerWithRelation {
 public:
  LayoutConstraintMakerWithRelation(LayoutConstraintMaker& container, platform::View& relation)
      : container_(container), relation_(relation) {}

  LayoutConstraintMaker& container() const { return container_; }
  platform::View& relation() const { return relation_; }

  // subject.a1 = relation.a2 + constant
  LayoutConstraintMakerWithRelation& pin(platform::LayoutAttribute subjectAttribute,
                                         platform::LayoutAttribute relationAttribute, double constant);
  // subject.height = relation.width × multiplier
  LayoutConstraintMakerWithRelation& height(double multiplier);
  // subject.a1 = relation.a2 + the current Bricks factory's inset for a1: + the horizontal inset for
  // left and leading, − for right and trailing, + the vertical inset for top, − for bottom, else 0.
  LayoutConstraintMakerWithRelation& place(platform::LayoutAttribute subjectAttribute,
                                           platform::LayoutAttribute relationAttribute);

 private:
  LayoutConstraintMaker& container_;
  platform::View& relation_;
};

}  // namespace pellora
