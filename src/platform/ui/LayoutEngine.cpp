#include "platform/ui/LayoutEngine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"
#include "platform/ui/ConstraintExpression.h"
#include "platform/ui/View.h"

namespace pellora::platform {

namespace {
constexpr int maximumLayoutPasses = 16;

using Kind = LayoutConstraint::Kind;

// The frame of a view that translates it, as constraints to its parent (size alone at a root).
std::vector<LayoutConstraintPtr> makeAutoresizingConstraints(View& view, View* parent) {
  const Rect frame = view.frame();
  std::vector<LayoutConstraintPtr> made;
  if (parent != nullptr) {
    made.push_back(LayoutConstraint::make(&view, LayoutAttribute::left, LayoutRelation::equal, parent,
                                          LayoutAttribute::left, 1, frame.minX()));
    if (parent->isFlipped()) {
      made.push_back(LayoutConstraint::make(&view, LayoutAttribute::top, LayoutRelation::equal, parent,
                                            LayoutAttribute::top, 1, frame.minY()));
    } else {
      made.push_back(LayoutConstraint::make(&view, LayoutAttribute::bottom, LayoutRelation::equal, parent,
                                            LayoutAttribute::bottom, 1, -frame.minY()));
    }
  }
  made.push_back(LayoutConstraint::make(&view, LayoutAttribute::width, LayoutRelation::equal, nullptr,
                                        LayoutAttribute::notAnAttribute, 1, frame.width()));
  made.push_back(LayoutConstraint::make(&view, LayoutAttribute::height, LayoutRelation::equal, nullptr,
                                        LayoutAttribute::notAnAttribute, 1, frame.height()));
  return made;
}

double autoresizingConstant(const LayoutConstraint& constraint, const Rect& frame) {
  switch (constraint.firstAttribute()) {
    case LayoutAttribute::left: return frame.minX();
    case LayoutAttribute::top: return frame.minY();
    case LayoutAttribute::bottom: return -frame.minY();
    case LayoutAttribute::width: return frame.width();
    default: return frame.height();
  }
}

bool isBaseline(LayoutAttribute attribute) {
  return attribute == LayoutAttribute::firstBaseline || attribute == LayoutAttribute::lastBaseline;
}

bool namesBaselineOf(const LayoutConstraint& constraint, const View& view) {
  return (constraint.firstItem() == &view && isBaseline(constraint.firstAttribute())) ||
         (constraint.secondItem() == &view && isBaseline(constraint.secondAttribute()));
}

// Translated frames rank 999.99 as constraints but hold as required ones in the solver: a required
// constraint that cannot be met against a window's or a view's frame is broken and logged.
double solverPriority(const LayoutConstraint& constraint) {
  return constraint.kind() == Kind::autoresizingMask ? CassowarySolver::requiredPriority : constraint.priority();
}

// The superview within the same engine: none at a layout root.
View* layoutParent(const View& view) { return view.laysOutIndependently() ? nullptr : view.superview(); }

// The views of a subtree that share its top's engine (a view that lays out independently is
// reached, its subtree is not).
std::vector<View*> viewsInEngine(View& top) {
  std::vector<View*> views{&top};
  for (std::size_t i = 0; i < views.size(); ++i) {
    for (const auto& subview : views[i]->subviews()) {
      if (!subview->laysOutIndependently()) views.push_back(subview.get());
    }
  }
  return views;
}
}  // namespace

View* LayoutEngine::layoutRoot(const View& view) {
  const View* current = &view;
  while (current->superview_ != nullptr && !current->independentLayout_) current = current->superview_;
  return const_cast<View*>(current);
}

LayoutEngine* LayoutEngine::existing(const View& view) { return layoutRoot(view)->engine_.get(); }

LayoutEngine& LayoutEngine::of(View& view) {
  View* root = layoutRoot(view);
  if (root->engine_ == nullptr) {
    root->engine_ = std::make_unique<LayoutEngine>();
    root->engine_->takeIn(*root);
  }
  return *root->engine_;
}

LayoutEngine* LayoutEngine::holding(const LayoutConstraint& constraint) {
  return constraint.space_ != nullptr ? existing(*constraint.space_) : nullptr;
}

// Moving subtrees between engines --------------------------------------------------------------

void LayoutEngine::takeOut(View& top) {
  const std::vector<View*> views = viewsInEngine(top);
  for (View* view : views) {
    const std::vector<LayoutConstraintPtr> installed = view->constraints_;
    for (const auto& constraint : installed) removeFromSolver(*constraint);
  }
  for (View* view : views) {
    for (const auto& constraint : view->contentSizeConstraints_) {
      if (constraint != nullptr) removeFromSolver(*constraint);
    }
    removeAutoresizingConstraints(*view);
    if (view->needsConstraintUpdate_) std::replace(dirty_.begin(), dirty_.end(), view, static_cast<View*>(nullptr));
  }
}

void LayoutEngine::takeIn(View& top) {
  for (View* view : viewsInEngine(top)) {
    view->placedAt_ = 0;  // placed by another engine, if any
    for (const auto& constraint : view->contentSizeConstraints_) {
      if (constraint != nullptr) addToSolver(*constraint);
    }
    const std::vector<LayoutConstraintPtr> installed = view->constraints_;
    for (const auto& constraint : installed) {
      if (constraint->isActive()) addToSolver(*constraint);
    }
    if (view->needsConstraintUpdate_) dirty_.push_back(view);
  }
}

// Constraints ----------------------------------------------------------------------------------

void LayoutEngine::constraintActivated(LayoutConstraint& constraint, View* space) {
  constraint.space_ = space;
  addToSolver(constraint);
}

void LayoutEngine::constraintDeactivated(LayoutConstraint& constraint) { removeFromSolver(constraint); }

void LayoutEngine::addToSolver(LayoutConstraint& constraint) {
  if (constraint.inSolver_ || constraint.broken_) return;  // gathered with its tree already
  ConstraintExpression built = expressionFor(constraint, constraint.space_);
  if (!solver_.addConstraint(&constraint, built.expression, built.relation, solverPriority(constraint))) {
    markBroken(constraint);
    return;
  }
  constraint.inSolver_ = true;
  constraint.broken_ = false;
  if (constraint.kind() != Kind::autoresizingMask) ++generation_;
  noteBaselines(constraint);
  constraint.solverItems_ = std::move(built.items);
  for (LayoutItem* item : constraint.solverItems_) retain(item, constraint);
}

void LayoutEngine::removeFromSolver(LayoutConstraint& constraint) {
  if (constraint.broken_) {
    broken_.erase(std::remove(broken_.begin(), broken_.end(), &constraint), broken_.end());
    constraint.broken_ = false;
  }
  if (!constraint.inSolver_) return;
  solver_.removeConstraint(&constraint);
  constraint.inSolver_ = false;
  if (constraint.kind() != Kind::autoresizingMask) ++generation_;
  const SolverItems items = std::move(constraint.solverItems_);
  constraint.solverItems_.clear();
  for (LayoutItem* item : items) release(item, constraint);
  retryBrokenConstraints();
}

void LayoutEngine::markBroken(LayoutConstraint& constraint) {
  constraint.broken_ = true;
  if (std::find(broken_.begin(), broken_.end(), &constraint) == broken_.end()) broken_.push_back(&constraint);
  platformLog("Unable to simultaneously satisfy constraints; breaking " + constraint.description());
}

// A required constraint refused earlier may fit once another has gone.
void LayoutEngine::retryBrokenConstraints() {
  if (retrying_ || broken_.empty()) return;
  retrying_ = true;
  const std::vector<LayoutConstraint*> waiting = broken_;
  for (LayoutConstraint* constraint : waiting) {
    ConstraintExpression built = expressionFor(*constraint, constraint->space_);
    if (!solver_.addConstraint(constraint, built.expression, built.relation, solverPriority(*constraint))) continue;
    broken_.erase(std::remove(broken_.begin(), broken_.end(), constraint), broken_.end());
    constraint->broken_ = false;
    constraint->inSolver_ = true;
    noteBaselines(*constraint);
    constraint->solverItems_ = std::move(built.items);
    for (LayoutItem* item : constraint->solverItems_) retain(item, *constraint);
  }
  retrying_ = false;
}

void LayoutEngine::constantChanged(LayoutConstraint& constraint) {
  if (constraint.broken_) {
    broken_.erase(std::remove(broken_.begin(), broken_.end(), &constraint), broken_.end());
    constraint.broken_ = false;
    addToSolver(constraint);
    return;
  }
  if (!constraint.inSolver_) return;
  if (constraint.kind() != Kind::autoresizingMask) ++generation_;
  const double constant = expressionFor(constraint, constraint.space_).expression.constant;
  if (solver_.changeConstant(&constraint, constant)) {
    noteBaselines(constraint);
    return;
  }
  // The solver dropped it: it contradicts the required constraints with its new constant.
  constraint.inSolver_ = false;
  const SolverItems items = std::move(constraint.solverItems_);
  constraint.solverItems_.clear();
  for (LayoutItem* item : items) release(item, constraint);
  markBroken(constraint);
}

void LayoutEngine::priorityChanged(LayoutConstraint& constraint) {
  if (!constraint.inSolver_) return;
  const ConstraintExpression built = expressionFor(constraint, constraint.space_);
  solver_.removeConstraint(&constraint);
  if (solver_.addConstraint(&constraint, built.expression, built.relation, solverPriority(constraint))) {
    noteBaselines(constraint);
  } else {
    constraint.inSolver_ = false;
    const SolverItems items = std::move(constraint.solverItems_);
    constraint.solverItems_.clear();
    for (LayoutItem* item : items) release(item, constraint);
    markBroken(constraint);
  }
}

// A view's frame joins the solver while some other constraint reads its variables.
void LayoutEngine::retain(LayoutItem* item, const LayoutConstraint& constraint) {
  if (constraint.kind() != Kind::regular && item == constraint.firstItem()) return;
  if (item->solverUses_++ > 0) return;
  View* view = item->asView();
  if (view != nullptr && view->translatesAutoresizingMaskIntoConstraints()) addAutoresizingConstraints(*view);
}

void LayoutEngine::release(LayoutItem* item, const LayoutConstraint& constraint) {
  if (constraint.kind() != Kind::regular && item == constraint.firstItem()) return;
  if (--item->solverUses_ > 0) return;
  if (View* view = item->asView()) removeAutoresizingConstraints(*view);
}

// Frames translated into constraints -----------------------------------------------------------

void LayoutEngine::addAutoresizingConstraints(View& view) {
  if (!view.autoresizingConstraints_.empty()) return;
  View* parent = layoutParent(view);
  view.autoresizingConstraints_ = makeAutoresizingConstraints(view, parent);
  view.autoresizingFlipped_ = parent != nullptr && parent->isFlipped();
  for (const auto& constraint : view.autoresizingConstraints_) {
    constraint->kind_ = Kind::autoresizingMask;
    constraint->priority_ = framePriority;
    constraint->active_ = true;
    constraint->space_ = parent != nullptr ? parent : &view;
    addToSolver(*constraint);
  }
}

std::vector<LayoutConstraintPtr> LayoutEngine::frameConstraints(View& view) {
  if (!view.autoresizingConstraints_.empty()) return view.autoresizingConstraints_;
  std::vector<LayoutConstraintPtr> made = makeAutoresizingConstraints(view, layoutParent(view));
  for (const auto& constraint : made) {
    constraint->kind_ = Kind::autoresizingMask;
    constraint->priority_ = framePriority;
  }
  return made;
}

void LayoutEngine::removeAutoresizingConstraints(View& view) { removeInternal(view.autoresizingConstraints_); }

void LayoutEngine::removeInternal(std::vector<LayoutConstraintPtr>& constraints) {
  const std::vector<LayoutConstraintPtr> taken = std::move(constraints);
  constraints.clear();
  for (const auto& constraint : taken) {
    if (constraint == nullptr) continue;
    removeFromSolver(*constraint);
    constraint->active_ = false;
  }
}

void LayoutEngine::viewFrameChanged(View& view) {
  for (const auto& constraint : view.autoresizingConstraints_) {
    const double constant = autoresizingConstant(*constraint, view.frame());
    if (constraint->constant_ == constant) continue;
    constraint->constant_ = constant;
    constantChanged(*constraint);
  }
}

void LayoutEngine::viewTranslatesChanged(View& view) {
  if (!view.translatesAutoresizingMaskIntoConstraints()) {
    removeAutoresizingConstraints(view);
  } else if (view.solverUses_ > 0) {
    addAutoresizingConstraints(view);
  }
}

void LayoutEngine::deactivateCrossingConstraints(View& view) {
  std::vector<LayoutConstraintPtr> crossing;
  auto collect = [&](LayoutItem& item) {
    for (LayoutConstraint* constraint : item.constraintsNaming_) {
      if (constraint->kind() != Kind::regular || !constraint->isActive()) continue;
      View* installed = constraint->installedView();
      if (installed == nullptr || installed->isDescendantOf(&view)) continue;
      const auto held = constraint->shared_from_this();
      if (std::find(crossing.begin(), crossing.end(), held) == crossing.end()) crossing.push_back(held);
    }
  };
  std::vector<View*> pending{&view};
  while (!pending.empty()) {
    View* current = pending.back();
    pending.pop_back();
    collect(*current);
    for (const auto& guide : current->layoutGuides()) collect(*guide);
    for (const auto& subview : current->subviews()) pending.push_back(subview.get());
  }
  for (const auto& constraint : crossing) constraint->setActive(false);
}

void LayoutEngine::viewWillGoAway(View& view) {
  removeAutoresizingConstraints(view);
  removeInternal(view.contentSizeConstraints_);
  std::replace(dirty_.begin(), dirty_.end(), &view, static_cast<View*>(nullptr));
}

// Intrinsic content size ------------------------------------------------------------------------

void LayoutEngine::viewNeedsConstraintUpdate(View& view) {
  if (view.needsConstraintUpdate_) return;
  view.needsConstraintUpdate_ = true;
  if (LayoutEngine* engine = existing(view)) engine->dirty_.push_back(&view);
}

void LayoutEngine::sync() {
  while (!dirty_.empty()) {
    const std::vector<View*> views = std::move(dirty_);
    dirty_.clear();
    for (View* view : views) {
      if (view == nullptr) continue;
      view->needsConstraintUpdate_ = false;
      updateContentSizeConstraints(*view);
      refreshBaselineConstraints(*view);
    }
  }
}

// Per axis: the size may not grow past the content (hugging) nor shrink below it (compression).
void LayoutEngine::updateContentSizeConstraints(View& view) {
  const Size size = view.intrinsicContentSize();
  auto& constraints = view.contentSizeConstraints_;
  if (constraints.empty()) constraints.resize(4);
  for (int axis = 0; axis < 2; ++axis) {
    const auto orientation = static_cast<Orientation>(axis);
    const double metric = axis == 0 ? size.width : size.height;
    const LayoutAttribute attribute = axis == 0 ? LayoutAttribute::width : LayoutAttribute::height;
    for (int side = 0; side < 2; ++side) {
      LayoutConstraintPtr& constraint = constraints[static_cast<std::size_t>(axis * 2 + side)];
      if (metric < 0) {
        if (constraint != nullptr) {
          removeFromSolver(*constraint);
          constraint->active_ = false;
          constraint.reset();
        }
        continue;
      }
      const LayoutPriority priority = side == 0 ? view.contentHuggingPriority(orientation)
                                                : view.contentCompressionResistancePriority(orientation);
      if (constraint == nullptr) {
        constraint = LayoutConstraint::make(
            &view, attribute, side == 0 ? LayoutRelation::lessThanOrEqual : LayoutRelation::greaterThanOrEqual,
            nullptr, LayoutAttribute::notAnAttribute, 1, metric);
        constraint->kind_ = Kind::contentSize;
        constraint->priority_ = priority;
        constraint->active_ = true;
        constraint->space_ = &view;
        addToSolver(*constraint);
        continue;
      }
      if (constraint->priority_ != priority) {
        const bool crossesRequired =
            (constraint->priority_ >= layoutPriority::required) != (priority >= layoutPriority::required);
        if (crossesRequired) {
          removeFromSolver(*constraint);
          constraint->priority_ = priority;
          addToSolver(*constraint);
        } else {
          constraint->priority_ = priority;
          priorityChanged(*constraint);
        }
      }
      if (constraint->constant_ != metric) {
        constraint->constant_ = metric;
        constantChanged(*constraint);
      }
    }
  }
}

// Constraints on a view's baselines read them when they are built; a view's constraints are rebuilt
// only when its baselines are no longer those they were built with, so a pass over a large window
// does not visit every constraint naming every view that asked for an update.
void LayoutEngine::noteBaselines(const LayoutConstraint& constraint) {
  for (const auto& [item, attribute] : {std::pair{constraint.firstItem(), constraint.firstAttribute()},
                                        std::pair{constraint.secondItem(), constraint.secondAttribute()}}) {
    View* view = item != nullptr && isBaseline(attribute) ? item->asView() : nullptr;
    if (view == nullptr) continue;
    const std::optional<double> first = view->firstBaselineOffsetFromTop();
    const double last = view->lastBaselineOffsetFromBottom();
    if (!view->baselinesBuilt_) {
      view->baselinesBuilt_ = true;
      view->builtFirstBaseline_ = first;
      view->builtLastBaseline_ = last;
    } else if (first != view->builtFirstBaseline_ || last != view->builtLastBaseline_) {
      view->baselinesStale_ = true;
    }
  }
}

void LayoutEngine::refreshBaselineConstraints(View& view) {
  if (!view.baselinesBuilt_) return;
  const std::optional<double> first = view.firstBaselineOffsetFromTop();
  const double last = view.lastBaselineOffsetFromBottom();
  if (!view.baselinesStale_ && first == view.builtFirstBaseline_ && last == view.builtLastBaseline_) return;
  view.baselinesStale_ = false;
  view.builtFirstBaseline_ = first;
  view.builtLastBaseline_ = last;
  std::vector<LayoutConstraintPtr> affected;
  for (LayoutConstraint* constraint : view.constraintsNaming_) {
    if ((constraint->inSolver_ || constraint->broken_) && namesBaselineOf(*constraint, view)) {
      affected.push_back(constraint->shared_from_this());
    }
  }
  for (const auto& constraint : affected) constantChanged(*constraint);
}

// The layout pass ------------------------------------------------------------------------------

bool LayoutEngine::layoutTree(View& root) {
  assert(MainQueue::isMainThread() && "layout runs on the main thread only");
  for (int pass = 0; pass < maximumLayoutPasses; ++pass) {
    sync();
    const bool moved = applyFrames(root, true);
    const bool laidOut = runLayout(root);
    if (!moved && !laidOut) return pass > 0;
  }
  platformLog("Layout did not settle after " + std::to_string(maximumLayoutPasses) + " passes");
  return true;
}

// Top-down, so that a view's new height is known before its children are placed in it. A subview
// that lays out independently is laid out by its own engine, within its frame as it stands.
bool LayoutEngine::applyFrames(View& view, bool isRoot) {
  bool moved = false;
  View* parent = isRoot ? nullptr : view.superview();
  if (!view.translatesAutoresizingMaskIntoConstraints()) {
    moved = placeFromSolver(view, parent);
  } else if (!view.autoresizingConstraints_.empty() && parent != nullptr &&
             view.autoresizingFlipped_ != parent->isFlipped()) {
    removeAutoresizingConstraints(view);
    addAutoresizingConstraints(view);
    moved = true;
  }
  for (const auto& guide : view.layoutGuides()) {
    const auto& g = guide->layoutVariables();
    Rect frame(solver_.value(g.x), solver_.value(g.y), solver_.value(g.width), solver_.value(g.height));
    if (!view.isFlipped()) frame.origin.y = view.frame().height() - frame.minY() - frame.height();
    guide->layoutFrame_ = frame;
  }
  for (const auto& subview : view.subviews()) {
    if (subview->laysOutIndependently()) {
      moved = of(*subview).layoutTree(*subview) || moved;
    } else {
      moved = applyFrames(*subview, false) || moved;
    }
  }
  return moved;
}

// Sets the view's frame from its variables; true when it changed. A view placed at the solver's
// current generation, whose frame nobody set since and whose parent gives the same vertical
// reference, stands where it is: the pass after a move reads nothing from the solver again.
bool LayoutEngine::placeFromSolver(View& view, View* parent) {
  // Tops count from a flipped parent's top edge, else up from its height.
  const double reference = parent == nullptr  ? 0
                           : parent->isFlipped() ? std::numeric_limits<double>::infinity()
                                                 : parent->frame().height();
  if (view.placedAt_ == solver_.generation() && view.placedIn_ == reference) return false;
  const auto& v = view.layoutVariables();
  const Rect old = view.frame();
  Rect frame = old;
  frame.size.width = solver_.value(v.width, old.width());
  frame.size.height = solver_.value(v.height, old.height());
  if (parent != nullptr) {
    frame.origin.x = solver_.value(v.x, old.minX());
    const double top = solver_.value(v.y, std::numeric_limits<double>::quiet_NaN());
    if (!std::isnan(top)) frame.origin.y = std::isinf(reference) ? top : reference - top - frame.height();
  }
  view.placedAt_ = solver_.generation();
  view.placedIn_ = reference;
  if (frame == old) return false;
  view.frame_ = frame;
  view.frameDidChange(old);
  return true;
}

bool LayoutEngine::runLayout(View& view) {
  bool ran = false;
  if (view.needsLayout()) {
    view.setNeedsLayout(false);
    view.layout();
    ran = true;
  }
  const std::vector<std::shared_ptr<View>> subviews = view.subviews();
  for (const auto& subview : subviews) ran = runLayout(*subview) || ran;
  return ran;
}

// Measuring and probing ------------------------------------------------------------------------

Size LayoutEngine::fittingSize(View& view, bool requiredOnly) {
  sync();
  CassowarySolver measure;
  std::vector<LayoutConstraintPtr> frames;  // held until the solve is read
  auto add = [&](const LayoutConstraint& constraint, View* space) {
    const double priority = solverPriority(constraint);
    if (requiredOnly && priority < CassowarySolver::requiredPriority) return;
    const ConstraintExpression built = expressionFor(constraint, space);
    measure.addConstraint(&constraint, built.expression, built.relation, priority);
  };
  std::vector<View*> pending{&view};
  while (!pending.empty()) {
    View* current = pending.back();
    pending.pop_back();
    // A subview that lays out independently counts by its frame alone.
    const bool inside = current == &view || !current->laysOutIndependently();
    if (inside) {
      for (const auto& constraint : current->constraints()) {
        if (!constraint->isBroken()) add(*constraint, current);
      }
      for (const auto& constraint : current->contentSizeConstraints_) {
        if (constraint != nullptr) add(*constraint, current);
      }
    }
    if (current != &view && current->translatesAutoresizingMaskIntoConstraints()) {
      for (auto& constraint : makeAutoresizingConstraints(*current, current->superview())) {
        constraint->priority_ = framePriority;
        add(*constraint, current->superview());
        frames.push_back(std::move(constraint));
      }
    }
    if (!inside) continue;
    for (const auto& subview : current->subviews()) pending.push_back(subview.get());
  }
  const auto& v = view.layoutVariables();
  const int pullWidth = 0, pullHeight = 0;
  measure.addConstraint(&pullWidth, CassowarySolver::Expression{{{v.width, 1}}, 0}, CassowarySolver::Relation::equal,
                        layoutPriority::fittingSizeCompression);
  measure.addConstraint(&pullHeight, CassowarySolver::Expression{{{v.height, 1}}, 0},
                        CassowarySolver::Relation::equal, layoutPriority::fittingSizeCompression);
  return Size{measure.value(v.width), measure.value(v.height)};
}

bool LayoutEngine::isAmbiguous(View& view) {
  sync();
  if (view.translatesAutoresizingMaskIntoConstraints()) return false;
  const auto& v = view.layoutVariables();
  std::vector<CassowarySolver::Variable> variables{v.width, v.height};
  if (layoutParent(view) != nullptr) {
    variables.push_back(v.x);
    variables.push_back(v.y);
  }
  return std::any_of(variables.begin(), variables.end(),
                     [&](CassowarySolver::Variable variable) { return solver_.isFree(variable); });
}

}  // namespace pellora::platform
