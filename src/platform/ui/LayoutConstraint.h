#pragma once
// A linear relation between attributes of layout items:
//   first.firstAttribute  (relation)  multiplier × second.secondAttribute + constant
// Active constraints are installed on the nearest common ancestor of their items and solved
// together; items are not owned (a constraint whose item goes away is deactivated).
#include <absl/container/inlined_vector.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/LayoutAnchor.h"
#include "platform/ui/LayoutTypes.h"

namespace pellora::platform {

class LayoutItem;
class View;

// The items a constraint's solver expression reads: one or two.
using SolverItems = absl::InlinedVector<LayoutItem*, 2>;

class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
 public:
  // Who made the constraint: code, a view's intrinsic content size, or a frame that
  // translatesAutoresizingMaskIntoConstraints turns into constraints.
  enum class Kind { regular, contentSize, autoresizingMask };

  static LayoutConstraintPtr make(LayoutItem* first, LayoutAttribute firstAttribute, LayoutRelation relation,
                                  LayoutItem* second, LayoutAttribute secondAttribute, double multiplier,
                                  double constant);
  ~LayoutConstraint();
  LayoutConstraint(const LayoutConstraint&) = delete;
  LayoutConstraint& operator=(const LayoutConstraint&) = delete;

  LayoutItem* firstItem() const { return first_; }
  LayoutAttribute firstAttribute() const { return firstAttribute_; }
  LayoutRelation relation() const { return relation_; }
  LayoutItem* secondItem() const { return second_; }
  LayoutAttribute secondAttribute() const { return secondAttribute_; }
  double multiplier() const { return multiplier_; }
  Kind kind() const { return kind_; }

  double constant() const { return constant_; }
  void setConstant(double constant);
  LayoutPriority priority() const { return priority_; }
  // Between 1 and 1000. An active constraint cannot move between required (1000) and optional.
  void setPriority(LayoutPriority priority);
  const std::string& identifier() const;
  void setIdentifier(std::string identifier);

  bool isActive() const { return active_; }
  // Activating installs the constraint on the nearest common ancestor of its items.
  void setActive(bool active);
  static void activate(const std::vector<LayoutConstraintPtr>& constraints);
  static void deactivate(const std::vector<LayoutConstraintPtr>& constraints);
  // The view whose constraints() hold this constraint while it is active.
  View* installedView() const { return installedView_; }
  // Active, but a required constraint that contradicts the others, so the layout ignores it.
  bool isBroken() const { return broken_; }

  // "identifier: NSView[a].right == NSView[b].left - 8 @750"
  std::string description() const;

 private:
  friend class LayoutEngine;
  friend class LayoutItem;
  friend class View;
  LayoutConstraint(LayoutItem* first, LayoutAttribute firstAttribute, LayoutRelation relation, LayoutItem* second,
                   LayoutAttribute secondAttribute, double multiplier, double constant);
  void itemWillGoAway(LayoutItem* item);

  // Pointers and doubles first, the narrow fields packed at the end: a window holds tens of
  // thousands of constraints, and a layout pass reads every one.
  LayoutItem* first_;
  LayoutItem* second_;
  double multiplier_;
  double constant_;
  View* installedView_ = nullptr;
  // Kept by the layout engine while the constraint is in the solver.
  View* space_ = nullptr;
  // Rarely set, so held apart.
  std::unique_ptr<std::string> identifier_;
  SolverItems solverItems_;
  LayoutAttribute firstAttribute_;
  LayoutAttribute secondAttribute_;
  LayoutRelation relation_;
  LayoutPriority priority_ = layoutPriority::required;
  Kind kind_ = Kind::regular;
  bool active_ = false;
  bool broken_ = false;
  bool inSolver_ = false;
};

}  // namespace pellora::platform
