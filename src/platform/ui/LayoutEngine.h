#pragma once
// A layout engine (main thread): turns active constraints into solver expressions, keeps frame and
// content-size constraints in step with their views, and runs the layout pass. Each layout root
// owns one: a view without a superview (a window's content view, a tree not in a window) or a view
// that lays out independently (a table row). A subtree that moves between roots takes its
// constraints out of one engine and into the other; a root's engine is made when first needed and
// then gathers what its tree holds. Views and constraints call it; other code uses View's operations.
//
// Each item's variables are its frame relative to its owning view's top-left corner (y down), so a
// constraint is expressed in the coordinates of the view it is installed on by summing the
// origins on the way up. A view whose frame is translated into constraints contributes them only
// while some solver constraint reads its variables; they rank just below required.
#include <absl/container/inlined_vector.h>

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

  LayoutEngine() = default;
  ~LayoutEngine();
  LayoutEngine(const LayoutEngine&) = delete;
  LayoutEngine& operator=(const LayoutEngine&) = delete;

  // The engine of the view's layout root, made (and filled from the tree) when it has none yet.
  static LayoutEngine& of(View& view);
  // The same, or null while the root has no engine: nothing of the tree is in a solver then.
  static LayoutEngine* existing(const View& view);
  // The view whose engine lays the view out.
  static View* layoutRoot(const View& view);

  // Moving a subtree between layout roots: everything it holds leaves this engine, or joins it.
  void takeOut(View& top);
  void takeIn(View& top);

  void constraintActivated(LayoutConstraint& constraint, View* space);
  void constraintDeactivated(LayoutConstraint& constraint);
  void constantChanged(LayoutConstraint& constraint);
  void priorityChanged(LayoutConstraint& constraint);

  // The engine that holds the constraint, if any does.
  static LayoutEngine* holding(const LayoutConstraint& constraint);

  static void viewNeedsConstraintUpdate(View& view);
  void viewFrameChanged(View& view);
  void viewTranslatesChanged(View& view);
  // Before a subtree leaves its superview: the constraints that reach into it from outside go.
  static void deactivateCrossingConstraints(View& top);
  void viewWillGoAway(View& view);

  // Lays out the root's tree; false when nothing moved and no view needed layout.
  bool layoutTree(View& root);
  // The smallest size the subtree's constraints allow; with requiredOnly, its required ones alone
  // (what a window's content needs at the least).
  Size fittingSize(View& view, bool requiredOnly = false);
  // Moves whenever a constraint other than a translated frame comes, goes or changes its constant.
  std::uint64_t generation() const { return generation_; }
  bool isAmbiguous(View& view);

  // The constraints a translated frame stands for, made afresh (inactive) when the view's frame is
  // not in the solver; what constraintsAffectingLayout reports for such a view.
  std::vector<LayoutConstraintPtr> frameConstraints(View& view);
  // The view's content-size constraints in the solver, made afresh (they are kept as records, not
  // as LayoutConstraints); what constraintsAffectingLayout reports of them.
  static std::vector<LayoutConstraintPtr> contentSizeConstraints(View& view);

  const CassowarySolver& solver() const { return solver_; }

 private:
  // A constraint in the solver: a LayoutConstraint, or one of a view's content-size records.
  struct Entry;

  void addToSolver(Entry entry);
  void removeFromSolver(Entry entry);
  void changeConstant(Entry entry);
  void changePriority(Entry entry);
  void joined(Entry entry, SolverItems items);
  void left(Entry entry);
  static absl::InlinedVector<Entry, 4> contentSizeEntries(View& view);
  void retain(LayoutItem* item, const LayoutConstraint& constraint);
  void release(LayoutItem* item, const LayoutConstraint& constraint);
  void addAutoresizingConstraints(View& view);
  void removeAutoresizingConstraints(View& view);
  void removeInternal(std::vector<LayoutConstraintPtr>& constraints);
  void updateContentSizeConstraints(View& view);
  void refreshBaselineConstraints(View& view);
  void noteBaselines(Entry entry);
  void retryBrokenConstraints();
  void markBroken(Entry entry);
  void sync();
  bool applyFrames(View& view, bool isRoot);
  bool placeFromSolver(View& view, View* parent);
  bool runLayout(View& view);

  CassowarySolver solver_;
  std::vector<View*> dirty_;
  std::vector<Entry> broken_;
  bool retrying_ = false;
  std::uint64_t generation_ = 0;
};

}  // namespace pellora::platform
