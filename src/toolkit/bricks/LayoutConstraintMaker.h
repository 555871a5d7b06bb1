#pragma once
// Collects constraints for one subject view through chained calls; its user installs the list.
#include <vector>

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

namespace pellora {

class LayoutConstraintMaker {
 public:
  explicit LayoutConstraintMaker(platform::View& subject) : subject_(subject) {}

  platform::View& subject() const { return subject_; }
  const std::vector<platform::LayoutConstraintPtr>& constraints() const { return constraints_; }

  // Each appends one required constraint and returns the maker.
  LayoutConstraintMaker& width(double constant);
  LayoutConstraintMaker& minWidth(double constant);
  LayoutConstraintMaker& maxWidth(double constant);
  LayoutConstraintMaker& height(double constant);
  LayoutConstraintMaker& minHeight(double constant);
  // Top, bottom, left and right equal to the superview's, constant 0; the subject needs a superview.
  LayoutConstraintMaker& fillContainer();

  void append(platform::LayoutConstraintPtr constraint) { constraints_.push_back(std::move(constraint)); }

 private:
  LayoutConstraintMaker& dimension(platform::LayoutAttribute attribute, platform::LayoutRelation relation,
                                   double constant);

  platform::View& subject_;
  std::vector<platform::LayoutConstraintPtr> constraints_;
};

}  // namespace pellora
