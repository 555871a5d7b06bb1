#pragma once
// The one layout engine of the process (main thread): turns active constraints into solver
// expressions, keeps frame and content-size constraints in step with their views, and runs the
// layout pass. Views and constraints call it; other code uses View's operations.
//
// Each item's variables are its frame relative to its owning view's top-left corner (y down), so a
// constraint is expressed in the coordinates of the view it is installed on by summing the
// origins on the way up. A view whose frame is translated into constraints contributes them only
// while some solver constraint reads its variables; they rank just below required.
#include <cstdint>
#include <vector>

#include "platform/ui/CassowarySolver.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/LayoutConstraint.h"

namespace pellora::platform {

class View;

class LayoutEngine {
 public:
  // The rank of frames that translatesAutoresizingMaskIntoConstraints turns into constraints.
  static constexpr LayoutPriority framePriority = 999.99f;

  static LayoutEngine& shared();

  void constraintActivated(LayoutConstraint& constraint, View* space);
  void constraintDeactivated(LayoutConstraint& constraint);
  void constantChanged(LayoutConstraint& constraint);
  void priorityChanged(LayoutConstraint& constraint);

  void viewNeedsConstraintUpdate(View& view);
  void viewFrameChanged(View& view);
  void viewTranslatesChanged(View& view);
  // Around a change of superview: the view's frame constraints follow its superview.
  void subtreeWillLeaveSuperview(View& view);
  void viewSuperviewWillChange(View& view);
  void viewSuperviewDidChange(View& view);
  void viewWillGoAway(View& view);

  void layoutTree(View& root);
  // The smallest size the subtree's constraints allow; with requiredOnly, its required ones alone
  // (what a window's content needs at the least).
  Size fittingSize(View& view, bool requiredOnly = false);
  // Moves whenever a constraint other than a translated frame comes, goes or changes its constant.
  std::uint64_t generation() const { return generation_; }
  bool isAmbiguous(View& view);

  // The constraints a translated frame stands for, made afresh (inactive) when the view's frame is
  // not in the solver; what constraintsAffectingLayout reports for such a view.
  std::vector<LayoutConstraintPtr> frameConstraints(View& view);

  const CassowarySolver& solver() const { return solver_; }

 private:
  LayoutEngine() = default;
  void addToSolver(LayoutConstraint& constraint);
  void removeFromSolver(LayoutConstraint& constraint);
  void retain(LayoutItem* item, const LayoutConstraint& constraint);
  void release(LayoutItem* item, const LayoutConstraint& constraint);
  void addAutoresizingConstraints(View& view);
  void removeAutoresizingConstraints(View& view);
  void removeInternal(std::vector<LayoutConstraintPtr>& constraints);
  void updateContentSizeConstraints(View& view);
  void refreshBaselineConstraints(View& view);
  void retryBrokenConstraints();
  void markBroken(LayoutConstraint& constraint);
  void sync();
  bool applyFrames(View& view);
  bool runLayout(View& view);

  CassowarySolver solver_;
  std::vector<View*> dirty_;
  std::vector<LayoutConstraint*> broken_;
  bool retrying_ = false;
  std::uint64_t generation_ = 0;
};

}  // namespace pellora::platform
