/*
 * Declares a directive that compares one attribute of a subject with the same attribute of another
 * directive's item, such as one width no larger than another. Subject and object are shared and
 * fixed at construction. Only the subject decides which item the directive reports and where its
 * constraint is installed.
 */
#pragma once
// subject.attribute (relation) object.attribute: one required constraint, constant 0; the nested
// directives' own constraints are not collected.
#include "toolkit/bricks/LayoutDirective.h"

namespace pellora {

class RelativeValueLayoutDirective : public LayoutDirective {
 public:
  RelativeValueLayoutDirective(LayoutDirectivePtr subject, LayoutDirectivePtr object,
                               platform::LayoutAttribute attribute, platform::LayoutRelation relatedBy)
      : subject(std::move(subject)), object(std::move(object)), attribute(attribute), relatedBy(relatedBy) {}

  ConstraintList createConstraints(platform::View& containerView) const override;
  platform::LayoutItem* subjectItem(platform::View& containerView) const override;
  platform::View* constraintsTarget(platform::View& containerView) const override;

  const LayoutDirectivePtr subject;
  const LayoutDirectivePtr object;
  const platform::LayoutAttribute attribute;
  const platform::LayoutRelation relatedBy;
};

}  // namespace pellora
