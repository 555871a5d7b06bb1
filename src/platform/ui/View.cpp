/*
 * Keeps the view tree, its coordinate conversions and its per-view state, and passes each change
 * on to the backend peer and to the layout engine. Adding, moving and removing subviews also moves
 * the subtree's constraints between layout engines, so each subtree is in exactly one engine's
 * solver. Points are converted by climbing to the root and coming back down, one frame at a time,
 * to allow for flipped and unflipped views. Rarely set state lives in a lazily made Extras block;
 * its getters return shared static empties until then. Event handlers offer events to gesture
 * recognizers or menus, then pass them up the superview chain.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"
#include "platform/ui/ClickGestureRecognizer.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ViewPeer.h"

namespace pellora::platform {

namespace {
// A point in a view's own coordinates, seen from its superview, and back.
Point toSuperview(const View& view, Point point) {
  // Needs a superview. Example: frame (10,20,100,50), bounds origin (0,0), neither view flipped,
  // point (5,10): fromTop = 50 - 10 = 40, so the result is (15, 70 - 40) = (15,30).
  const Rect frame = view.frame();
  const Rect bounds = view.bounds();
  const double fromLeft = point.x - bounds.minX();
  const double fromTop = view.isFlipped() ? point.y - bounds.minY() : frame.height() - (point.y - bounds.minY());
  const bool parentFlipped = view.superview()->isFlipped();
  return Point{frame.minX() + fromLeft, parentFlipped ? frame.minY() + fromTop : frame.maxY() - fromTop};
}

// The inverse of toSuperview and also needs a superview. Example: same frame, both unflipped,
// point (15,30): fromTop = 70 - 30 = 40, so the result is (5, 0 + 50 - 40) = (5,10).
Point fromSuperview(const View& view, Point point) {
  const Rect frame = view.frame();
  const Rect bounds = view.bounds();
  const double fromLeft = point.x - frame.minX();
  const double fromTop = view.superview()->isFlipped() ? point.y - frame.minY() : frame.maxY() - point.y;
  return Point{bounds.minX() + fromLeft,
               view.isFlipped() ? bounds.minY() + fromTop : bounds.minY() + frame.height() - fromTop};
}

// Converts two opposite corners and rebuilds the rect from their minimum and their distances. A
// flip between the views can swap which corner is lower, and this keeps the size non-negative.
Rect rectThrough(const Rect& rect, Point (*convert)(Point, const View*, const View*), const View* a, const View* b) {
  const Point p1 = convert(rect.origin, a, b);
  const Point p2 = convert(Point{rect.maxX(), rect.maxY()}, a, b);
  return Rect(std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::abs(p2.x - p1.x), std::abs(p2.y - p1.y));
}

// Assumes both views share one root. A null `from` leaves the point as root coordinates, and a
// null `to` returns it in root coordinates.
Point convertBetween(Point point, const View* from, const View* to) {
  // Up to the root of `from`, then down to `to`.
  for (const View* view = from; view != nullptr && view->superview() != nullptr; view = view->superview()) {
    point = toSuperview(*view, point);
  }
  if (to == nullptr) return point;
  std::vector<const View*> chain;
  // Collects `to` and its ancestors, but not the root, because the root's coordinates are where
  // the climb ended.
  for (const View* view = to; view->superview() != nullptr; view = view->superview()) chain.push_back(view);
  // Descends from just under the root down to `to`, the reverse of the climb.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) point = fromSuperview(**it, point);
  return point;
}
}  // namespace

View::View(const Rect& frame) : frame_(frame) {
  // Asserts in debug builds only, so a release build will not stop views made on other threads.
  assert(MainQueue::isMainThread() && "views are made and touched on the main thread only");
  LayoutEngine::viewNeedsConstraintUpdate(*this);
}

// The peer is told before any teardown, while the view is still whole.
View::~View() {
  if (peer_ != nullptr) peer_->viewDestroyed(*this);
  // Subviews leave first, taking the constraints that cross into them while this view stands.
  while (!subviews_.empty()) subviews_.back()->detachFromSuperview();
  while (!constraints_.empty()) constraints_.back()->setActive(false);
  // Also drops constraints that are installed on other views but name this one.
  deactivateConstraintsNamingItem();
  // Guides may outlive the view through other shared_ptrs, so their back pointer is cleared so it
  // does not dangle.
  for (const auto& guide : layoutGuides_) {
    guide->deactivateConstraintsNamingItem();
    guide->owningView_ = nullptr;
  }
  // Runs last, after every constraint touching the view is already gone.
  if (LayoutEngine* engine = LayoutEngine::existing(*this)) engine->viewWillGoAway(*this);
}

// For example "NSView[sidebar]", or just "NSView" without an identifier.
std::string View::itemDescription() const {
  std::string text(className());
  if (!identifier().empty()) text += "[" + identifier() + "]";
  return text;
}

// Tree ------------------------------------------------------------------------------------------

void View::addSubview(std::shared_ptr<View> view) { insertSubview(std::move(view), subviews_.size() + 1); }

void View::insertSubview(std::shared_ptr<View> view, std::size_t index) {
  if (view == nullptr) return;
  // Catches both adding a view to itself and adding one of its own ancestors, which would make a
  // cycle.
  if (view.get() == this || isDescendantOf(view.get())) fatal("A view cannot be added inside itself", "View");
  if (view->superview_ == this) {
    // Only the order changes: constraints and frames stay.
    const auto position = std::find(subviews_.begin(), subviews_.end(), view);
    // When the view moves later, erasing it shifts the target slot down by one. Example: in
    // [A,B,C], moving A to index 2 erases it, giving [B,C]; index becomes 1, giving [B,A,C]. A
    // still ends up right before C.
    const std::size_t from = static_cast<std::size_t>(position - subviews_.begin());
    subviews_.erase(position);
    if (from < index) --index;
    // Indexes past the end are clamped, so addSubview's size()+1 appends on top.
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())),
                     std::move(view));
    if (peer_ != nullptr) peer_->subviewsChanged(*this);
    return;
  }
  // The caller's `view` holds a reference, so leaving the old parent cannot destroy it.
  if (view->superview_ != nullptr) view->detachFromSuperview();
  // The subtree's constraints leave its own engine for this tree's (or wait for it to be made); a
  // view that lays out independently keeps its own.
  const bool joins = !view->independentLayout_;
  // A subtree that was a layout root has its constraints removed from its own engine, and that
  // engine is dropped.
  if (joins && view->engine_ != nullptr) {
    view->engine_->takeOut(*view);
    view->engine_.reset();
  }
  view->superview_ = this;
  View* added = view.get();
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())),
                   std::move(view));
  if (joins) {
    // If this tree has no engine yet, the subtree's constraints wait until one is made.
    if (LayoutEngine* engine = LayoutEngine::existing(*this)) engine->takeIn(*added);
  }
  added->needsLayout_ = true;
  needsLayout_ = true;
  didAddSubview(*added);
  if (peer_ != nullptr) peer_->subviewsChanged(*this);
}

void View::removeFromSuperview() {
  if (superview_ == nullptr) return;
  // Detaching gives up the parent's reference. `keep` holds the view alive until this call
  // returns.
  const auto keep = shared_from_this();
  detachFromSuperview();
}

// Needs a superview, since `parent` is dereferenced at once. The subclass hook runs before
// anything changes.
void View::detachFromSuperview() {
  View* parent = superview_;
  parent->willRemoveSubview(*this);
  // The subtree leaves its tree's engine; its own is made when it is next needed.
  if (!independentLayout_) {
    // Crossing constraints are deactivated before the subtree leaves the engine, while both sides
    // are still in one tree.
    LayoutEngine::deactivateCrossingConstraints(*this);
    if (LayoutEngine* engine = LayoutEngine::existing(*parent)) engine->takeOut(*this);
  }
  superview_ = nullptr;
  auto& siblings = parent->subviews_;
  // From the end: a view going away takes its subviews from the last, each then found at once.
  const auto found = std::find_if(siblings.rbegin(), siblings.rend(), [this](const auto& v) { return v.get() == this; });
  // Converts the reverse iterator to the forward position of the same element.
  const auto position = std::prev(found.base());
  // Moved out rather than erased in place, so the view is not destroyed while this function still
  // runs. It is destroyed at the return if no other reference is left.
  std::shared_ptr<View> self = std::move(*position);
  siblings.erase(position);
  parent->needsLayout_ = true;
  if (parent->peer_ != nullptr) parent->peer_->subviewsChanged(*parent);
  // `self` may hold the last reference: nothing may touch this view after it goes.
}

View* View::rootView() {
  View* view = this;
  while (view->superview_ != nullptr) view = view->superview_;
  return view;
}

Window* View::window() const {
  const View* view = this;
  while (view->superview_ != nullptr) view = view->superview_;
  // Only the content view carries window_, so any view reaches its window through its root.
  return view->window_;
}

bool View::isDescendantOf(const View* view) const {
  for (const View* current = this; current != nullptr; current = current->superview_) {
    if (current == view) return true;
  }
  return false;
}

// Checks each ancestor from this one upwards; the first one `view` lies under is the answer.
// Returns null for views in different trees, and `view` must not be null.
View* View::ancestorSharedWithView(const View* view) {
  for (View* candidate = this; candidate != nullptr; candidate = candidate->superview_) {
    if (view->isDescendantOf(candidate)) return candidate;
  }
  return nullptr;
}

// Geometry --------------------------------------------------------------------------------------

void View::setFrame(const Rect& frame) {
  // An unchanged frame sends no notifications and keeps placedAt_ as it is.
  if (frame == frame_) return;
  const Rect old = frame_;
  frame_ = frame;
  // Zero marks the frame as set by hand, not placed by the solver.
  placedAt_ = 0;
  // Only a frame that is translated into constraints feeds the engine.
  if (translatesAutoresizingMask_) {
    if (LayoutEngine* engine = LayoutEngine::existing(*this)) engine->viewFrameChanged(*this);
  }
  frameDidChange(old);
}

void View::frameDidChange(const Rect& old) {
  // A move alone does not ask for layout; only a size change does.
  if (old.size != frame_.size) needsLayout_ = true;
  if (peer_ != nullptr) peer_->frameChanged(*this);
  if (superview_ != nullptr) superview_->didChangeFrameOfSubview(*this);
}

void View::setBoundsOrigin(Point origin) {
  // Scrolling moves only the bounds origin. It tells the peer but does not ask for layout.
  if (origin == boundsOrigin_) return;
  boundsOrigin_ = origin;
  if (peer_ != nullptr) peer_->frameChanged(*this);
}

Point View::convertPointToView(Point point, const View* view) const { return convertBetween(point, this, view); }

Point View::convertPointFromView(Point point, const View* view) const { return convertBetween(point, view, this); }

Rect View::convertRectToView(const Rect& rect, const View* view) const {
  return rectThrough(rect, convertBetween, this, view);
}

Rect View::convertRectFromView(const Rect& rect, const View* view) const {
  return rectThrough(rect, convertBetween, view, this);
}

// Identity and state ----------------------------------------------------------------------------

namespace {
// Static empties that getters return by reference, so reading never allocates Extras and the
// reference stays valid.
const std::string noText;
const std::vector<TrackingArea> noTrackingAreas;
const std::shared_ptr<Menu> noMenu;
const std::vector<std::string> noTypes;
}  // namespace

View::Extras& View::extras() {
  // Made on the first write, even if the value written is empty.
  if (extras_ == nullptr) extras_ = std::make_unique<Extras>();
  return *extras_;
}

const std::string& View::identifier() const { return extras_ != nullptr ? extras_->identifier : noText; }

const std::string& View::accessibilityIdentifier() const {
  return extras_ != nullptr ? extras_->accessibilityIdentifier : noText;
}

const std::string& View::accessibilityLabel() const { return extras_ != nullptr ? extras_->accessibilityLabel : noText; }

const std::string& View::toolTip() const { return extras_ != nullptr ? extras_->toolTip : noText; }

const std::vector<TrackingArea>& View::trackingAreas() const {
  return extras_ != nullptr ? extras_->trackingAreas : noTrackingAreas;
}

void View::removeAllTrackingAreas() {
  // With no Extras there are no areas, so nothing is allocated to clear them.
  if (extras_ != nullptr) extras_->trackingAreas.clear();
}

const std::shared_ptr<Menu>& View::menu() const { return extras_ != nullptr ? extras_->menu : noMenu; }

void View::setMenu(std::shared_ptr<Menu> menu) {
  // Clearing the menu on a view without Extras does not allocate one.
  if (menu != nullptr || extras_ != nullptr) extras().menu = std::move(menu);
}

const std::vector<std::string>& View::registeredDraggedTypes() const {
  return extras_ != nullptr ? extras_->draggedTypes : noTypes;
}

void View::setIdentifier(std::string identifier) {
  // Every setter tells the peer, even when the value is the same.
  extras().identifier = std::move(identifier);
  if (peer_ != nullptr) peer_->propertiesChanged(*this);
}

void View::setAccessibilityIdentifier(std::string identifier) {
  extras().accessibilityIdentifier = std::move(identifier);
  if (peer_ != nullptr) peer_->propertiesChanged(*this);
}

void View::setAccessibilityLabel(std::string label) {
  extras().accessibilityLabel = std::move(label);
  if (peer_ != nullptr) peer_->propertiesChanged(*this);
}

void View::registerForDraggedTypes(std::vector<std::string> types) {
  extras().draggedTypes = std::move(types);
  if (peer_ != nullptr) peer_->propertiesChanged(*this);
}

void View::setHidden(bool hidden) {
  if (hidden_ == hidden) return;
  hidden_ = hidden;
  if (peer_ != nullptr) peer_->propertiesChanged(*this);
  // Only the direct superview is told. Descendants learn of it through
  // isHiddenOrHasHiddenAncestor, which walks upward.
  if (superview_ != nullptr) superview_->didChangeHiddenOfSubview(*this);
}

bool View::isHiddenOrHasHiddenAncestor() const {
  for (const View* view = this; view != nullptr; view = view->superview_) {
    if (view->hidden_) return true;
  }
  return false;
}

void View::setToolTip(std::string toolTip) {
  extras().toolTip = std::move(toolTip);
  if (peer_ != nullptr) peer_->propertiesChanged(*this);
}

void View::setAlphaValue(double alpha) {
  if (alpha_ == alpha) return;
  alpha_ = alpha;
  if (peer_ != nullptr) peer_->propertiesChanged(*this);
}

// Display ---------------------------------------------------------------------------------------

void View::setNeedsDisplay(bool needsDisplay) {
  // Clearing does not tell the peer; the backend clears the rect this way once it has painted.
  if (!needsDisplay) {
    dirtyRect_ = Rect();
    return;
  }
  setNeedsDisplayInRect(bounds());
}

void View::setNeedsDisplayInRect(const Rect& rect) {
  // Empty rects neither grow the dirty area nor reach the peer.
  if (rect.isEmpty()) return;
  // The area only grows, as a union, until it is cleared. The peer is told just the new rect.
  dirtyRect_ = dirtyRect_.unionWith(rect);
  if (peer_ != nullptr) peer_->needsDisplay(*this, rect);
}

void View::draw(const Rect&) {}

void View::setWantsLayer(bool wantsLayer) {
  // Returning early here makes sure extras_ exists in the else branch, because a layer can only
  // exist inside Extras.
  if (wantsLayer == this->wantsLayer()) return;
  if (wantsLayer) {
    extras().layer.emplace();
  } else {
    extras_->layer.reset();
  }
  layerDidChange();
}

void View::layerDidChange() {
  if (peer_ != nullptr) peer_->propertiesChanged(*this);
}

// Events ----------------------------------------------------------------------------------------

View* View::hitTest(Point point) {
  // A hidden view hides its whole subtree from hits.
  if (hidden_) return nullptr;
  // Converts through the root and back down, not just one frame. A root view takes the point as
  // its own.
  const Point local = superview_ != nullptr ? convertPointFromView(point, superview_) : point;
  if (!bounds().contains(local)) return nullptr;
  // Checks the last subview first, because it is drawn on top.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    if (View* hit = (*it)->hitTest(local)) return hit;
  }
  return this;
}

void View::addGestureRecognizer(std::shared_ptr<ClickGestureRecognizer> recognizer) {
  // A recognizer already on any view, including this one, is ignored, so it sits on at most one
  // view.
  if (recognizer == nullptr || recognizer->view_ != nullptr) return;
  recognizer->view_ = this;
  extras().recognizers.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(ClickGestureRecognizer& recognizer) {
  // Ignores recognizers attached to other views.
  if (recognizer.view_ != this) return;
  recognizer.view_ = nullptr;
  std::erase_if(extras().recognizers, [&](const auto& each) { return each.get() == &recognizer; });
}

const std::vector<std::shared_ptr<ClickGestureRecognizer>>& View::gestureRecognizers() const {
  static const std::vector<std::shared_ptr<ClickGestureRecognizer>> none;
  return extras_ != nullptr ? extras_->recognizers : none;
}

void View::mouseDown(const Event& event) {
  bool taken = false;
  // The call comes before `|| taken`, so every recognizer sees the event even after one has taken
  // it.
  for (const auto& recognizer : gestureRecognizers()) taken = recognizer->mouseDown(event) || taken;
  if (!taken && superview_ != nullptr) superview_->mouseDown(event);
}

void View::mouseDragged(const Event& event) {
  if (superview_ != nullptr) superview_->mouseDragged(event);
}

void View::mouseUp(const Event& event) {
  // The recognizers' actions may change the tree: they run from a copy, this view kept alive.
  const auto keep = weak_from_this().lock();
  bool taken = false;
  // Iterates over a copy, so an action that adds or removes recognizers does not invalidate the
  // loop.
  for (const auto& recognizer : std::vector(gestureRecognizers())) taken = recognizer->mouseUp(event) || taken;
  if (!taken && superview_ != nullptr) superview_->mouseUp(event);
}

void View::rightMouseDown(const Event& event) {
  if (auto shown = menuForEvent(event)) {
    // The null view makes the window location count as root coordinates, which are converted into
    // this view's coordinates.
    Menu::popUpContextMenu(shown, *this, convertPointFromView(event.locationInWindow, nullptr));
    return;
  }
  if (superview_ != nullptr) superview_->rightMouseDown(event);
}

void View::mouseMoved(const Event& event) {
  if (superview_ != nullptr) superview_->mouseMoved(event);
}

void View::setNextKeyView(View* view) {
  // Clearing on a view without Extras allocates nothing. The weak reference turns into null once
  // the target is destroyed.
  if (view != nullptr || extras_ != nullptr) {
    extras().nextKeyView = view != nullptr ? view->weak_from_this() : std::weak_ptr<View>();
  }
}

void View::setCursor(std::optional<Cursor> cursor) {
  cursor_ = cursor;
  if (peer_ != nullptr) peer_->propertiesChanged(*this);
}

void View::scrollWheel(const Event& event) {
  if (superview_ != nullptr) superview_->scrollWheel(event);
}

void View::magnify(const Event& event) {
  if (superview_ != nullptr) superview_->magnify(event);
}

void View::keyDown(const Event& event) {
  if (superview_ != nullptr) superview_->keyDown(event);
}

void View::keyUp(const Event& event) {
  if (superview_ != nullptr) superview_->keyUp(event);
}

// Constraint-based layout -----------------------------------------------------------------------

void View::setTranslatesAutoresizingMaskIntoConstraints(bool translates) {
  if (translatesAutoresizingMask_ == translates) return;
  translatesAutoresizingMask_ = translates;
  // The existing engine, if there is one, is told. Either way the view asks for layout.
  if (LayoutEngine* engine = LayoutEngine::existing(*this)) engine->viewTranslatesChanged(*this);
  needsLayout_ = true;
}

void View::setLaysOutIndependently(bool independent) {
  if (independentLayout_ == independent) return;
  // A view without a superview is a layout root either way, so no engine needs to change.
  if (superview_ == nullptr) {  // a layout root either way
    independentLayout_ = independent;
    return;
  }
  if (independent) {
    // Constraints that reach outside the subtree are dropped before it leaves the tree's engine;
    // its own engine is made when first needed.
    LayoutEngine::deactivateCrossingConstraints(*this);
    if (LayoutEngine* engine = LayoutEngine::existing(*superview_)) engine->takeOut(*this);
    independentLayout_ = true;
  } else {
    // Its own engine is dropped and the flag is cleared before the engine lookup, so the subtree
    // is taken into the tree's engine.
    if (engine_ != nullptr) {
      engine_->takeOut(*this);
      engine_.reset();
    }
    independentLayout_ = false;
    if (LayoutEngine* engine = LayoutEngine::existing(*this)) engine->takeIn(*this);
  }
  needsLayout_ = true;
  superview_->needsLayout_ = true;
}

// The constraint decides where it is installed, not this view.
void View::addConstraint(const LayoutConstraintPtr& constraint) { constraint->setActive(true); }

void View::addConstraints(const std::vector<LayoutConstraintPtr>& constraints) {
  for (const auto& constraint : constraints) addConstraint(constraint);
}

void View::removeConstraint(const LayoutConstraintPtr& constraint) {
  // A constraint installed on another view is left active.
  if (constraint->installedView() == this) constraint->setActive(false);
}

void View::removeConstraints(const std::vector<LayoutConstraintPtr>& constraints) {
  for (const auto& constraint : constraints) removeConstraint(constraint);
}

void View::invalidateIntrinsicContentSize() {
  LayoutEngine::viewNeedsConstraintUpdate(*this);
  needsLayout_ = true;
}

LayoutPriority View::contentHuggingPriority(Orientation orientation) const {
  // Orientation's value indexes the two-slot array.
  return hugging_[static_cast<std::size_t>(orientation)];
}

void View::setContentHuggingPriority(LayoutPriority priority, Orientation orientation) {
  hugging_[static_cast<std::size_t>(orientation)] = priority;
  LayoutEngine::viewNeedsConstraintUpdate(*this);
}

LayoutPriority View::contentCompressionResistancePriority(Orientation orientation) const {
  return compression_[static_cast<std::size_t>(orientation)];
}

void View::setContentCompressionResistancePriority(LayoutPriority priority, Orientation orientation) {
  compression_[static_cast<std::size_t>(orientation)] = priority;
  LayoutEngine::viewNeedsConstraintUpdate(*this);
}

void View::addLayoutGuide(std::shared_ptr<LayoutGuide> guide) {
  if (guide == nullptr || guide->owningView_ == this) return;
  // A guide moving from another view leaves it first, and loses the constraints that name it
  // there.
  if (guide->owningView_ != nullptr) guide->owningView_->removeLayoutGuide(guide.get());
  guide->owningView_ = this;
  layoutGuides_.push_back(std::move(guide));
}

void View::removeLayoutGuide(LayoutGuide* guide) {
  const auto position =
      std::find_if(layoutGuides_.begin(), layoutGuides_.end(), [guide](const auto& g) { return g.get() == guide; });
  if (position == layoutGuides_.end()) return;
  // Holds the guide alive until this function returns, even if layoutGuides_ held the last
  // reference.
  const auto keep = *position;
  guide->deactivateConstraintsNamingItem();
  guide->owningView_ = nullptr;
  layoutGuides_.erase(position);
}

// A view in a subtree that lays out independently needs no more than that subtree laid out.
void View::layoutSubtreeIfNeeded() {
  // Lays out from the nearest layout root, so an independent subtree does not solve its window.
  View* root = LayoutEngine::layoutRoot(*this);
  LayoutEngine::of(*root).layoutTree(*root);
}

Size View::fittingSize() { return LayoutEngine::of(*this).fittingSize(*this); }

bool View::hasAmbiguousLayout() { return LayoutEngine::of(*this).isAmbiguous(*this); }

std::vector<LayoutConstraintPtr> View::constraintsAffectingLayout(Orientation orientation) {
  std::vector<LayoutConstraintPtr> affecting;
  // Frame constraints are asked of the engine only when the view translates its frame and holds no
  // autoresizing constraints of its own.
  if (translatesAutoresizingMask_ && autoresizingConstraints_.empty()) {
    for (const auto& constraint : LayoutEngine::of(*this).frameConstraints(*this)) {
      if (orientationOf(constraint->firstAttribute()) == orientation) affecting.push_back(constraint);
    }
  }
  for (const auto& constraint : LayoutEngine::contentSizeConstraints(*this)) {
    if (orientationOf(constraint->firstAttribute()) == orientation) affecting.push_back(constraint);
  }
  for (LayoutConstraint* constraint : constraintsNaming_) {
    // Inactive or not yet solved constraints that name the view are skipped.
    if (!constraint->inSolver_) continue;
    const bool first = constraint->firstItem() == this && orientationOf(constraint->firstAttribute()) == orientation;
    const bool second =
        constraint->secondItem() == this && orientationOf(constraint->secondAttribute()) == orientation;
    // A constraint that names the view as both items on this axis is still listed once.
    if (first || second) affecting.push_back(constraint->shared_from_this());
  }
  return affecting;
}

}  // namespace pellora::platform
