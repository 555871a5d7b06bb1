/*
 * Keeps one solver per layout root and turns the constraints in that root's subtree into solver
 * entries. Regular constraints, the per-view content-size slots and constraints translated from
 * frames all pass through Entry into addToSolver and removeFromSolver. Those two keep the inSolver
 * and broken flags, the generation counter and the list of broken required constraints in step.
 * Views whose intrinsic size or baselines may have changed are queued in dirty_ and refreshed by
 * sync. layoutTree repeats sync, applyFrames and runLayout until a pass neither moves a frame nor
 * runs layout(), for at most 16 passes. fittingSize solves in a separate solver, and isAmbiguous
 * only queries the current one.
 */
#include "platform/ui/LayoutEngine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"
#include "platform/ui/ConstraintExpression.h"
#include "platform/ui/View.h"

namespace pellora::platform {

namespace {
// After this many passes layoutTree stops, logs, and reports that something changed.
constexpr int maximumLayoutPasses = 16;

using Kind = LayoutConstraint::Kind;

// The frame of a view that translates it, as constraints to its parent (size alone at a root).
std::vector<LayoutConstraintPtr> makeAutoresizingConstraints(View& view, View* parent) {
  // For a frame of (10, 20, 100, 30) in an unflipped parent this yields left == parent.left + 10,
  // bottom == parent.bottom − 20, width == 100 and height == 30. In a flipped parent it yields top
  // == parent.top + 20 instead. At a root only width and height are made.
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

// Must mirror the constants that makeAutoresizingConstraints writes. Height is the only attribute
// left for the default case.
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

// A view's content-size constraints by slot: per axis (width, then height), hugging (size <= content)
// and compression resistance (size >= content).
LayoutAttribute contentSizeAttribute(int slot) { return slot < 2 ? LayoutAttribute::width : LayoutAttribute::height; }
// Slots 0 and 1 are width hugging (<=) and width compression resistance (>=); slots 2 and 3 are
// the same for height.
LayoutRelation contentSizeRelation(int slot) {
  return slot % 2 == 0 ? LayoutRelation::lessThanOrEqual : LayoutRelation::greaterThanOrEqual;
}

// The superview within the same engine: none at a layout root.
View* layoutParent(const View& view) { return view.laysOutIndependently() ? nullptr : view.superview(); }

// The views of a subtree that share its top's engine (a view that lays out independently is
// reached, its subtree is not).
std::vector<View*> viewsInEngine(View& top) {
  std::vector<View*> views{&top};
  // An index rather than an iterator, because push_back may reallocate while the list is walked
  // breadth-first. The top itself is always included.
  for (std::size_t i = 0; i < views.size(); ++i) {
    for (const auto& subview : views[i]->subviews()) {
      if (!subview->laysOutIndependently()) views.push_back(subview.get());
    }
  }
  return views;
}
}  // namespace

// Either a LayoutConstraint or a view plus content-size slot. The implicit constructor lets every
// method that takes an Entry also accept a constraint.
struct LayoutEngine::Entry {
  Entry(LayoutConstraint& constraint) : constraint(&constraint) {}  // NOLINT: every constraint is one
  Entry(View& view, int slot) : view(&view), slot(slot) {}
  // Compares all three fields, so one view's slots and one constraint each match only themselves
  // in broken_.
  bool operator==(const Entry&) const = default;

  // A content-size constraint's fields.
  double& constant() const { return view->contentSizeConstraints_.constants[index()]; }
  LayoutPriority& contentPriority() const { return view->contentSizeConstraints_.priorities[index()]; }
  ContentSizeConstraints::State& state() const { return view->contentSizeConstraints_.states[index()]; }

  CassowarySolver::Key key() const {
    // A content-size slot has no constraint object, so the address of its constant serves as its
    // key. That address is unique per view and slot and stable while the view lives.
    return constraint != nullptr ? static_cast<CassowarySolver::Key>(constraint) : &constant();
  }
  bool& inSolver() const { return constraint != nullptr ? constraint->inSolver_ : state().inSolver; }
  bool& broken() const { return constraint != nullptr ? constraint->broken_ : state().broken; }
  // Translated frames leave the engine's generation alone.
  bool isFrame() const { return constraint != nullptr && constraint->kind() == Kind::autoresizingMask; }
  double priority() const { return constraint != nullptr ? solverPriority(*constraint) : contentPriority(); }
  ConstraintExpression expression() const {
    if (constraint != nullptr) return expressionFor(*constraint, constraint->space_);
    return sizeExpression(*view, contentSizeAttribute(slot), contentSizeRelation(slot), constant());
  }
  // The constraint a content-size slot stands for, made afresh.
  LayoutConstraintPtr made() const {
    // Made afresh on every call and not kept by the view. It is set active directly, so it is
    // never installed anywhere, and its destructor takes it back off the view's constraintsNaming_
    // list.
    LayoutConstraintPtr made = LayoutConstraint::make(view, contentSizeAttribute(slot), contentSizeRelation(slot),
                                                      nullptr, LayoutAttribute::notAnAttribute, 1, constant());
    made->kind_ = Kind::contentSize;
    made->priority_ = contentPriority();
    made->active_ = true;
    return made;
  }
  // Leaves the slot without a constraint.
  void clear() const {
    // Zeroing the slot and resetting its state lets contentSizeEntries skip it from now on.
    constant() = 0;
    contentPriority() = 0;
    state() = {};
  }
  std::string description() const { return constraint != nullptr ? constraint->description() : made()->description(); }

  LayoutConstraint* constraint = nullptr;
  View* view = nullptr;  // with the slot of one of its content-size constraints
  int slot = 0;

 private:
  std::size_t index() const { return static_cast<std::size_t>(slot); }
};

LayoutEngine::~LayoutEngine() = default;

View* LayoutEngine::layoutRoot(const View& view) {
  const View* current = &view;
  while (current->superview_ != nullptr && !current->independentLayout_) current = current->superview_;
  return const_cast<View*>(current);
}

LayoutEngine* LayoutEngine::existing(const View& view) { return layoutRoot(view)->engine_.get(); }

LayoutEngine& LayoutEngine::of(View& view) {
  View* root = layoutRoot(view);
  // Created on first use. takeIn then gathers every active constraint and content-size slot
  // already present in the root's subtree.
  if (root->engine_ == nullptr) {
    root->engine_ = std::make_unique<LayoutEngine>();
    root->engine_->takeIn(*root);
  }
  return *root->engine_;
}

LayoutEngine* LayoutEngine::holding(const LayoutConstraint& constraint) {
  // Null for a constraint that has never been given a space.
  return constraint.space_ != nullptr ? existing(*constraint.space_) : nullptr;
}

// Moving subtrees between engines --------------------------------------------------------------

void LayoutEngine::takeOut(View& top) {
  // All regular constraints are removed first, across every view, then the slots and frames.
  // Releasing the items they read may already have dropped some translated frames. Each list is
  // copied because removal edits state while it is walked.
  const std::vector<View*> views = viewsInEngine(top);
  for (View* view : views) {
    const std::vector<LayoutConstraintPtr> installed = view->constraints_;
    for (const auto& constraint : installed) removeFromSolver(*constraint);
  }
  for (View* view : views) {
    for (const Entry& entry : contentSizeEntries(*view)) removeFromSolver(entry);
    removeAutoresizingConstraints(*view);
    // Nulled rather than erased, so positions in dirty_ stay put; sync skips null entries.
    if (view->needsConstraintUpdate_) std::replace(dirty_.begin(), dirty_.end(), view, static_cast<View*>(nullptr));
  }
}

void LayoutEngine::takeIn(View& top) {
  for (View* view : viewsInEngine(top)) {
    // Zero forces placeFromSolver to read this view's variables from the new solver.
    view->placedAt_ = 0;  // placed by another engine, if any
    for (const Entry& entry : contentSizeEntries(*view)) addToSolver(entry);
    const std::vector<LayoutConstraintPtr> installed = view->constraints_;
    for (const auto& constraint : installed) {
      if (constraint->isActive()) addToSolver(*constraint);
    }
    // A view flagged while it had no engine, or while under another engine, is queued here.
    if (view->needsConstraintUpdate_) dirty_.push_back(view);
  }
}

// Constraints ----------------------------------------------------------------------------------

void LayoutEngine::constraintActivated(LayoutConstraint& constraint, View* space) {
  constraint.space_ = space;
  addToSolver(constraint);
}

void LayoutEngine::constraintDeactivated(LayoutConstraint& constraint) { removeFromSolver(constraint); }

void LayoutEngine::addToSolver(Entry entry) {
  if (entry.inSolver() || entry.broken()) return;  // gathered with its tree already
  ConstraintExpression built = entry.expression();
  // A refusal means a required constraint contradicts the required constraints already present. It
  // then waits in broken_ for a retry.
  if (!solver_.addConstraint(entry.key(), built.expression, built.relation, entry.priority())) {
    markBroken(entry);
    return;
  }
  entry.inSolver() = true;
  // Translated frame constraints leave generation_ unchanged.
  if (!entry.isFrame()) ++generation_;
  joined(entry, std::move(built.items));
}

void LayoutEngine::removeFromSolver(Entry entry) {
  // A broken entry was never in the solver, so taking it off the waiting list is all that is
  // needed.
  if (entry.broken()) {
    broken_.erase(std::remove(broken_.begin(), broken_.end(), entry), broken_.end());
    entry.broken() = false;
  }
  if (!entry.inSolver()) return;
  solver_.removeConstraint(entry.key());
  if (!entry.isFrame()) ++generation_;
  left(entry);
  // Removing a constraint may leave room for one that was refused earlier.
  retryBrokenConstraints();
}

// Once in the solver, a LayoutConstraint keeps the items it reads (their translated frames join
// while read). A content-size constraint reads its own view's size alone.
void LayoutEngine::joined(Entry entry, SolverItems items) {
  noteBaselines(entry);
  LayoutConstraint* constraint = entry.constraint;
  if (constraint == nullptr) return;
  constraint->solverItems_ = std::move(items);
  // Each item the expression reads is counted; the first use brings that item's translated frame
  // into the solver.
  for (LayoutItem* item : constraint->solverItems_) retain(item, *constraint);
}

void LayoutEngine::left(Entry entry) {
  entry.inSolver() = false;
  LayoutConstraint* constraint = entry.constraint;
  if (constraint == nullptr) return;
  // The list is detached before the releases run. It is cleared explicitly because a moved-from
  // vector's contents are not guaranteed.
  const SolverItems items = std::move(constraint->solverItems_);
  constraint->solverItems_.clear();
  for (LayoutItem* item : items) release(item, *constraint);
}

void LayoutEngine::markBroken(Entry entry) {
  entry.broken() = true;
  // No duplicates: an entry broken again after a failed change is listed once.
  if (std::find(broken_.begin(), broken_.end(), entry) == broken_.end()) broken_.push_back(entry);
  platformLog("Unable to simultaneously satisfy constraints; breaking " + entry.description());
}

// A required constraint refused earlier may fit once another has gone.
void LayoutEngine::retryBrokenConstraints() {
  // The flag stops nested removals from starting a second retry while this loop runs. The loop
  // walks a copy because broken_ is edited inside it.
  if (retrying_ || broken_.empty()) return;
  retrying_ = true;
  const std::vector<Entry> waiting = broken_;
  for (const Entry& entry : waiting) {
    ConstraintExpression built = entry.expression();
    if (!solver_.addConstraint(entry.key(), built.expression, built.relation, entry.priority())) continue;
    broken_.erase(std::remove(broken_.begin(), broken_.end(), entry), broken_.end());
    entry.broken() = false;
    entry.inSolver() = true;
    joined(entry, std::move(built.items));
  }
  retrying_ = false;
}

void LayoutEngine::constantChanged(LayoutConstraint& constraint) { changeConstant(constraint); }

void LayoutEngine::changeConstant(Entry entry) {
  // A broken entry gets a full fresh attempt with its new constant instead of an update in place.
  if (entry.broken()) {
    broken_.erase(std::remove(broken_.begin(), broken_.end(), entry), broken_.end());
    entry.broken() = false;
    addToSolver(entry);
    return;
  }
  if (!entry.inSolver()) return;
  if (!entry.isFrame()) ++generation_;
  // The constant is taken from a freshly built expression, so values the expression reads when it
  // is built, such as baseline offsets, are current.
  if (solver_.changeConstant(entry.key(), entry.expression().expression.constant)) {
    noteBaselines(entry);
    return;
  }
  // The solver dropped it: it contradicts the required constraints with its new constant.
  left(entry);
  markBroken(entry);
}

void LayoutEngine::priorityChanged(LayoutConstraint& constraint) { changePriority(constraint); }

void LayoutEngine::changePriority(Entry entry) {
  if (!entry.inSolver()) return;
  // The expression is built before removal, then added back under the new priority.
  const ConstraintExpression built = entry.expression();
  solver_.removeConstraint(entry.key());
  if (solver_.addConstraint(entry.key(), built.expression, built.relation, entry.priority())) {
    noteBaselines(entry);
  } else {
    left(entry);
    markBroken(entry);
  }
}

// A view's frame joins the solver while some other constraint reads its variables.
void LayoutEngine::retain(LayoutItem* item, const LayoutConstraint& constraint) {
  // A content-size or translated-frame constraint does not count its own first item; otherwise a
  // view's frame constraints would keep themselves in the solver. A translated frame still counts
  // its parent, so the parent's frame joins in turn when that parent translates too.
  if (constraint.kind() != Kind::regular && item == constraint.firstItem()) return;
  // Post-increment: only the step from 0 to 1 adds the frame constraints.
  if (item->solverUses_++ > 0) return;
  View* view = item->asView();
  if (view != nullptr && view->translatesAutoresizingMaskIntoConstraints()) addAutoresizingConstraints(*view);
}

void LayoutEngine::release(LayoutItem* item, const LayoutConstraint& constraint) {
  if (constraint.kind() != Kind::regular && item == constraint.firstItem()) return;
  // Only the last release, from 1 to 0, removes the view's translated frame.
  if (--item->solverUses_ > 0) return;
  if (View* view = item->asView()) removeAutoresizingConstraints(*view);
}

// Frames translated into constraints -----------------------------------------------------------

void LayoutEngine::addAutoresizingConstraints(View& view) {
  // Records whether the parent was flipped, so applyFrames can rebuild these constraints if that
  // changes. At a root the view itself serves as the space.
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

// A snapshot of the slots currently in the solver, as standalone constraints that are not kept.
std::vector<LayoutConstraintPtr> LayoutEngine::contentSizeConstraints(View& view) {
  std::vector<LayoutConstraintPtr> made;
  for (int slot = 0; slot < ContentSizeConstraints::slotCount; ++slot) {
    const Entry entry(view, slot);
    if (entry.state().inSolver) made.push_back(entry.made());
  }
  return made;
}

absl::InlinedVector<LayoutEngine::Entry, 4> LayoutEngine::contentSizeEntries(View& view) {
  absl::InlinedVector<Entry, 4> entries;
  for (int slot = 0; slot < ContentSizeConstraints::slotCount; ++slot) {
    // Active slots include broken ones, so removal can clear their broken marks too.
    if (view.contentSizeConstraints_.states[static_cast<std::size_t>(slot)].active) entries.emplace_back(view, slot);
  }
  return entries;
}

std::vector<LayoutConstraintPtr> LayoutEngine::frameConstraints(View& view) {
  // A fresh set is neither active nor in any solver; it only shows what the frame would turn into.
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
  // The view's list is emptied before the removals run, so a nested call that reaches the same
  // view finds nothing left to remove.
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
    // Moving a frame's x from 10 to 15 changes only the left constraint; the others are skipped.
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

// Gathers the active regular constraints that name this view, its descendants or their guides, but
// are installed outside the subtree. An example is a subview pinned to a sibling of this view.
void LayoutEngine::deactivateCrossingConstraints(View& view) {
  std::vector<LayoutConstraintPtr> crossing;
  auto collect = [&](LayoutItem& item) {
    for (LayoutConstraint* constraint : item.constraintsNaming_) {
      if (constraint->kind() != Kind::regular || !constraint->isActive()) continue;
      View* installed = constraint->installedView();
      if (installed == nullptr || installed->isDescendantOf(&view)) continue;
      // Holding a reference keeps each constraint alive until all of them are deactivated.
      // Deactivating only after the walk leaves the naming lists unchanged while they are read.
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
  for (const Entry& entry : contentSizeEntries(view)) {
    removeFromSolver(entry);
    entry.clear();
  }
  std::replace(dirty_.begin(), dirty_.end(), &view, static_cast<View*>(nullptr));
}

// Intrinsic content size ------------------------------------------------------------------------

void LayoutEngine::viewNeedsConstraintUpdate(View& view) {
  // A view is queued once until sync clears its flag. Without an engine only the flag is set, and
  // takeIn queues the view later.
  if (view.needsConstraintUpdate_) return;
  view.needsConstraintUpdate_ = true;
  if (LayoutEngine* engine = existing(view)) engine->dirty_.push_back(&view);
}

void LayoutEngine::sync() {
  // Repeats until the queue stays empty, since updating one view may queue others.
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
  for (int slot = 0; slot < ContentSizeConstraints::slotCount; ++slot) {
    const Entry entry(view, slot);
    const auto orientation = orientationOf(contentSizeAttribute(slot));
    const double metric = orientation == Orientation::horizontal ? size.width : size.height;
    // A negative metric means no intrinsic size on that axis, so an existing slot is removed and
    // cleared.
    if (metric < 0) {
      if (entry.state().active) {
        removeFromSolver(entry);
        entry.clear();
      }
      continue;
    }
    const LayoutPriority priority = slot % 2 == 0 ? view.contentHuggingPriority(orientation)
                                                  : view.contentCompressionResistancePriority(orientation);
    if (!entry.state().active) {
      entry.constant() = metric;
      entry.contentPriority() = priority;
      entry.state().active = true;
      addToSolver(entry);
      continue;
    }
    LayoutPriority& held = entry.contentPriority();
    if (held != priority) {
      const bool crossesRequired = (held >= layoutPriority::required) != (priority >= layoutPriority::required);
      // Crossing required in either direction, for example hugging going from 250 to 1000, removes
      // the slot and adds it anew instead of changing its priority.
      if (crossesRequired) {
        removeFromSolver(entry);
        held = priority;
        addToSolver(entry);
      } else {
        held = priority;
        changePriority(entry);
      }
    }
    if (entry.constant() != metric) {
      entry.constant() = metric;
      changeConstant(entry);
    }
  }
}

// Constraints on a view's baselines read them when they are built; a view's constraints are rebuilt
// only when its baselines are no longer those they were built with, so a pass over a large window
// does not visit every constraint naming every view that asked for an update.
void LayoutEngine::noteBaselines(Entry entry) {
  // The first build records the view's baselines; later builds that see different values only mark
  // them stale for refreshBaselineConstraints.
  if (entry.constraint == nullptr) return;  // a content-size constraint reads no baseline
  const LayoutConstraint& constraint = *entry.constraint;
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
  // Nothing is done unless the baselines are marked stale or have moved since they were built.
  if (!view.baselinesStale_ && first == view.builtFirstBaseline_ && last == view.builtLastBaseline_) return;
  view.baselinesStale_ = false;
  view.builtFirstBaseline_ = first;
  view.builtLastBaseline_ = last;
  std::vector<LayoutConstraintPtr> affected;
  for (LayoutConstraint* constraint : view.constraintsNaming_) {
    if ((constraint->inSolver_ || constraint->broken_) && namesBaselineOf(*constraint, view)) {
      // References are collected first, because changing constants can edit constraintsNaming_.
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
    // Returns false only when the very first pass changed nothing. Any later exit means some
    // earlier pass moved or laid something out.
    if (!moved && !laidOut) return pass > 0;
  }
  platformLog("Layout did not settle after " + std::to_string(maximumLayoutPasses) + " passes");
  return true;
}

// Top-down, so that a view's new height is known before its children are placed in it. A subview
// that lays out independently is laid out by its own engine, within its frame as it stands.
bool LayoutEngine::applyFrames(View& view, bool isRoot) {
  bool moved = false;
  // The root gets no parent, so only its size is taken from the solver.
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
    // The solver's y counts down from the top. In an unflipped view of height 100, a guide at
    // solver y 10 with height 20 gets y = 100 − 10 − 20 = 70.
    if (!view.isFlipped()) frame.origin.y = view.frame().height() - frame.minY() - frame.height();
    guide->layoutFrame_ = frame;
  }
  for (const auto& subview : view.subviews()) {
    if (subview->laysOutIndependently()) {
      // That subtree's own engine lays it out within its frame as it now stands.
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
    // NaN marks a y the solver does not know, leaving the old origin in place; width, height and x
    // fall back to their old values instead.
    const double top = solver_.value(v.y, std::numeric_limits<double>::quiet_NaN());
    // Unflipped, with a parent height of 200, a top of 30 and a height of 50: y = 200 − 30 − 50 =
    // 120.
    if (!std::isnan(top)) frame.origin.y = std::isinf(reference) ? top : reference - top - frame.height();
  }
  // Recorded even when the frame is unchanged, so the next pass skips this view.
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
    // The flag is cleared before layout() runs, so layout() may set it again and be run on a later
    // pass.
    view.setNeedsLayout(false);
    view.layout();
    ran = true;
  }
  // A copy, because layout() may add or remove subviews.
  const std::vector<std::shared_ptr<View>> subviews = view.subviews();
  for (const auto& subview : subviews) ran = runLayout(*subview) || ran;
  return ran;
}

// Measuring and probing ------------------------------------------------------------------------

Size LayoutEngine::fittingSize(View& view, bool requiredOnly) {
  sync();
  // A throwaway solver: the engine's own solver and the views' frames stay untouched.
  CassowarySolver measure;
  std::vector<LayoutConstraintPtr> frames;  // held until the solve is read
  auto add = [&](CassowarySolver::Key key, double priority, const auto& build) {
    if (requiredOnly && priority < CassowarySolver::requiredPriority) return;
    const ConstraintExpression built = build();
    measure.addConstraint(key, built.expression, built.relation, priority);
  };
  auto addConstraint = [&](const LayoutConstraint& constraint, View* space) {
    add(&constraint, solverPriority(constraint), [&] { return expressionFor(constraint, space); });
  };
  std::vector<View*> pending{&view};
  while (!pending.empty()) {
    View* current = pending.back();
    pending.pop_back();
    // A subview that lays out independently counts by its frame alone.
    const bool inside = current == &view || !current->laysOutIndependently();
    if (inside) {
      for (const auto& constraint : current->constraints()) {
        if (!constraint->isBroken()) addConstraint(*constraint, current);
      }
      for (const Entry& entry : contentSizeEntries(*current)) {
        add(entry.key(), entry.priority(), [&] { return entry.expression(); });
      }
    }
    // The measured view's own frame is left out so that its size stays free.
    if (current != &view && current->translatesAutoresizingMaskIntoConstraints()) {
      for (auto& constraint : makeAutoresizingConstraints(*current, current->superview())) {
        constraint->priority_ = framePriority;
        addConstraint(*constraint, current->superview());
        // Kept alive because their addresses are solver keys until the values are read.
        frames.push_back(std::move(constraint));
      }
    }
    if (!inside) continue;
    for (const auto& subview : current->subviews()) pending.push_back(subview.get());
  }
  const auto& v = view.layoutVariables();
  // Local addresses serve as keys. Pulling width and height to 0 at fitting-size compression makes
  // each side as small as the stronger constraints allow; a label's content-size compression
  // resistance, for example, holds it at its content size.
  const int pullWidth = 0, pullHeight = 0;
  measure.addConstraint(&pullWidth, CassowarySolver::Expression{{{v.width, 1}}, 0}, CassowarySolver::Relation::equal,
                        layoutPriority::fittingSizeCompression);
  measure.addConstraint(&pullHeight, CassowarySolver::Expression{{{v.height, 1}}, 0},
                        CassowarySolver::Relation::equal, layoutPriority::fittingSizeCompression);
  return Size{measure.value(v.width), measure.value(v.height)};
}

bool LayoutEngine::isAmbiguous(View& view) {
  sync();
  // A translated frame fixes the view, so it is never ambiguous.
  if (view.translatesAutoresizingMaskIntoConstraints()) return false;
  const auto& v = view.layoutVariables();
  std::vector<CassowarySolver::Variable> variables{v.width, v.height};
  // Position counts only below a layout parent, since a root is placed by size alone.
  if (layoutParent(view) != nullptr) {
    variables.push_back(v.x);
    variables.push_back(v.y);
  }
  return std::any_of(variables.begin(), variables.end(),
                     [&](CassowarySolver::Variable variable) { return solver_.isFree(variable); });
}

}  // namespace pellora::platform
