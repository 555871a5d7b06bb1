/*
 * Builds, registers and activates layout constraints. make checks how items and attributes pair up
 * and allocates through a local subclass. The constructor adds the constraint to each named item's
 * constraintsNaming_ list, and the destructor removes it, so those raw pointers never outlive the
 * constraint. setActive finds the views behind the items, installs the constraint on their nearest
 * common ancestor's constraints_ (which holds an owning reference) and hands it to that ancestor's
 * layout engine; deactivating undoes both steps. Changes to the constant and the priority are
 * forwarded to the engine that holds the constraint.
 */
#include "platform/ui/LayoutConstraint.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/View.h"

namespace pellora::platform {

namespace {
// Priorities are single precision: seven significant digits show them as they were written.
std::string formatPriority(LayoutPriority priority) {
  char text[32];
  // For example, 999.99f prints as "999.99" and 750 as "750". More digits would expose float
  // rounding such as 999.9899902.
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(priority));
  return text;
}

// A layout guide stands for its owning view, so constraints on guides are installed on, and solved
// with, that view. An unowned guide yields null.
View* viewOf(LayoutItem* item) {
  if (item == nullptr) return nullptr;
  if (View* view = item->asView()) return view;
  LayoutGuide* guide = item->asLayoutGuide();
  return guide != nullptr ? guide->owningView() : nullptr;
}
}  // namespace

// The out-of-line target of every LayoutAnchor method, kept apart so the anchor header needs no
// constraint definition.
LayoutConstraintPtr makeAnchorConstraint(LayoutItem* first, LayoutAttribute firstAttribute, LayoutRelation relation,
                                         LayoutItem* second, LayoutAttribute secondAttribute, double multiplier,
                                         double constant) {
  return LayoutConstraint::make(first, firstAttribute, relation, second, secondAttribute, multiplier, constant);
}

LayoutConstraintPtr LayoutConstraint::make(LayoutItem* first, LayoutAttribute firstAttribute, LayoutRelation relation,
                                           LayoutItem* second, LayoutAttribute secondAttribute, double multiplier,
                                           double constant) {
  if (first == nullptr || firstAttribute == LayoutAttribute::notAnAttribute) {
    fatal("A constraint needs a first item and attribute", "LayoutConstraint");
  }
  // Either both or neither: a width == 44 constraint has a null second item and notAnAttribute,
  // while a null second item paired with, say, left is fatal.
  if ((second == nullptr) != (secondAttribute == LayoutAttribute::notAnAttribute)) {
    fatal("A constraint's second item and attribute go together", "LayoutConstraint");
  }
  // One allocation for the constraint and its count, through a local class that may call the
  // private constructor.
  struct Made : LayoutConstraint {
    Made(LayoutItem* first, LayoutAttribute firstAttribute, LayoutRelation relation, LayoutItem* second,
         LayoutAttribute secondAttribute, double multiplier, double constant)
        : LayoutConstraint(first, firstAttribute, relation, second, secondAttribute, multiplier, constant) {}
  };
  // make_shared also sets up enable_shared_from_this, which setActive and the engine rely on.
  return std::make_shared<Made>(first, firstAttribute, relation, second, secondAttribute, multiplier, constant);
}

LayoutConstraint::LayoutConstraint(LayoutItem* first, LayoutAttribute firstAttribute, LayoutRelation relation,
                                   LayoutItem* second, LayoutAttribute secondAttribute, double multiplier,
                                   double constant)
    : first_(first),
      second_(second),
      multiplier_(multiplier),
      constant_(constant),
      firstAttribute_(firstAttribute),
      secondAttribute_(secondAttribute),
      relation_(relation) {
  // When the same item names both sides (width == 0.5 × height of one view), it is listed once.
  // The destructor's second lookup then finds nothing and erases nothing.
  first_->constraintsNaming_.push_back(this);
  if (second_ != nullptr && second_ != first_) second_->constraintsNaming_.push_back(this);
}

LayoutConstraint::~LayoutConstraint() {
  // itemWillGoAway nulls the pointer of an item that is leaving, so a dead item's list is never
  // touched here.
  for (LayoutItem* item : {first_, second_}) {
    if (item == nullptr) continue;
    // From the back: the newest constraints are the likeliest to go first.
    auto& list = item->constraintsNaming_;
    const auto found = std::find(list.rbegin(), list.rend(), this);
    // std::next(found).base() turns the reverse iterator into a forward one at the same element.
    if (found != list.rend()) list.erase(std::next(found).base());
  }
}

const std::string& LayoutConstraint::identifier() const {
  // A function-local empty string lets an unset identifier still be returned by reference.
  static const std::string none;
  return identifier_ != nullptr ? *identifier_ : none;
}

void LayoutConstraint::setIdentifier(std::string identifier) {
  // An empty identifier frees the separate allocation instead of keeping an empty string.
  if (identifier.empty()) {
    identifier_.reset();
  } else if (identifier_ != nullptr) {
    *identifier_ = std::move(identifier);
  } else {
    identifier_ = std::make_unique<std::string>(std::move(identifier));
  }
}

// Called through friends when an item is destroyed. Afterwards setActive(true) is fatal, and
// description prints "(gone)" for that side.
void LayoutConstraint::itemWillGoAway(LayoutItem* item) {
  if (first_ == item) first_ = nullptr;
  if (second_ == item) second_ = nullptr;
}

void LayoutConstraint::setConstant(double constant) {
  if (constant_ == constant) return;
  constant_ = constant;
  // Only an engine that has seen the constraint needs telling. An inactive constraint just stores
  // the value, and the engine reads it when it next builds the expression. A broken one gets a
  // fresh attempt with the new constant.
  if (inSolver_ || broken_) LayoutEngine::holding(*this)->constantChanged(*this);
}

void LayoutConstraint::setPriority(LayoutPriority priority) {
  // Clamped before the comparison: 0 becomes 1, and 2000 becomes 1000, which is a no-op on a
  // required constraint.
  priority = std::clamp(priority, 1.0f, layoutPriority::required);
  if (priority_ == priority) return;
  const bool wasRequired = priority_ >= layoutPriority::required;
  // The check applies only while the constraint is active; an inactive constraint may switch
  // freely.
  if (active_ && wasRequired != (priority >= layoutPriority::required)) {
    fatal("Mutating a priority from required to not on an installed constraint (or vice-versa) is not supported",
          "LayoutConstraint");
  }
  priority_ = priority;
  // A broken constraint is not in the solver; it keeps priority_, which its retry reads.
  if (inSolver_) LayoutEngine::holding(*this)->priorityChanged(*this);
}

void LayoutConstraint::setActive(bool active) {
  if (active_ == active) return;
  if (active) {
    // A null second item alongside a real second attribute means that item has gone away.
    if (first_ == nullptr || (second_ == nullptr && secondAttribute_ != LayoutAttribute::notAnAttribute)) {
      fatal("Cannot activate a constraint whose item has gone away", "LayoutConstraint");
    }
    View* firstView = viewOf(first_);
    // A constant-only constraint uses the first view for both sides, so it is installed on that
    // view itself.
    View* secondView = second_ != nullptr ? viewOf(second_) : firstView;
    if (firstView == nullptr || secondView == nullptr) {
      fatal("Cannot activate a constraint on a layout guide that belongs to no view", "LayoutConstraint");
    }
    View* ancestor = firstView->ancestorSharedWithView(secondView);
    if (ancestor == nullptr) {
      fatal("Unable to activate constraint " + description() + ": its items have no common ancestor",
            "LayoutConstraint");
    }
    // Every item must share the ancestor's layout root. If a view that lays out independently lies
    // between them, the two sides would belong to different engines.
    const View* root = LayoutEngine::layoutRoot(*ancestor);
    if (LayoutEngine::layoutRoot(*firstView) != root || LayoutEngine::layoutRoot(*secondView) != root) {
      fatal("Unable to activate constraint " + description() + ": it reaches into a view that lays out independently",
            "LayoutConstraint");
    }
    // The constraint is marked active and installed before the engine sees it. LayoutEngine::of
    // creates the root's engine on first use and gathers the root's existing constraints.
    active_ = true;
    installedView_ = ancestor;
    space_ = ancestor;
    // This list holds the owning reference for an active constraint.
    ancestor->constraints_.push_back(shared_from_this());
    LayoutEngine::of(*ancestor).constraintActivated(*this, ancestor);
  } else {
    const auto self = shared_from_this();  // the installed view's list may hold the last reference
    // Removing it from the solver also clears a broken mark, and releases the items the constraint
    // kept in the solver.
    if (LayoutEngine* engine = LayoutEngine::holding(*this)) engine->constraintDeactivated(*this);
    active_ = false;
    broken_ = false;
    if (View* view = installedView_) {
      installedView_ = nullptr;
      // From the back: views tear their constraints down last first.
      auto& list = view->constraints_;
      const auto found = std::find(list.rbegin(), list.rend(), self);
      if (found != list.rend()) list.erase(std::next(found).base());
    }
  }
}

// Runs in order; a fatal on one constraint stops the rest.
void LayoutConstraint::activate(const std::vector<LayoutConstraintPtr>& constraints) {
  for (const auto& constraint : constraints) constraint->setActive(true);
}

void LayoutConstraint::deactivate(const std::vector<LayoutConstraintPtr>& constraints) {
  for (const auto& constraint : constraints) constraint->setActive(false);
}

// The identifier comes first, then first.attribute and the relation symbol. A multiplier of 1 is
// left out. A constant after a second item is written with its own sign (−8 as " - 8") and left
// out when it is 0. A constant-only constraint prints its constant even when it is 0. A required
// priority is omitted; any other priority follows "@".
std::string LayoutConstraint::description() const {
  std::string text;
  if (identifier_ != nullptr) text += *identifier_ + ": ";
  text += (first_ != nullptr ? first_->itemDescription() : "(gone)") + "." + std::string(attributeName(firstAttribute_));
  text += " " + std::string(relationSymbol(relation_)) + " ";
  double shown = constant_;
  if (secondAttribute_ != LayoutAttribute::notAnAttribute) {
    if (multiplier_ != 1) text += formatNumber(multiplier_) + " * ";
    text += (second_ != nullptr ? second_->itemDescription() : "(gone)") + "." +
            std::string(attributeName(secondAttribute_));
    if (constant_ != 0) {
      text += constant_ < 0 ? " - " : " + ";
      shown = constant_ < 0 ? -constant_ : constant_;
      text += formatNumber(shown);
    }
  } else {
    text += formatNumber(constant_);
  }
  if (priority_ < layoutPriority::required) text += " @" + formatPriority(priority_);
  return text;
}

}  // namespace pellora::platform
