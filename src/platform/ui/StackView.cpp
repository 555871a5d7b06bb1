/*
 * Lines arranged subviews up in a row or column by regenerating the whole constraint set after
 * every setting or membership change. rebuild picks the arranged views that are not detached,
 * chains them along the axis and pins each across it by the alignment. keepUnchanged then compares
 * the new set with the last one, so only changed constraints are deactivated or activated.
 * Visibility priorities live in visibility_, and hiddenByStack_ records which views the stack
 * itself hid so that it unhides only those; rebuilding_ keeps the stack's own hiding from
 * re-entering rebuild.
 */
#include "platform/ui/StackView.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "platform/ui/ConstraintMaker.h"

namespace pellora::platform {

namespace {
using A = LayoutAttribute;
using R = LayoutRelation;

// Where a view sits across the stacking axis.
enum class Across { start, end, center, fill, baseline };

// Any attribute not listed, centerX and centerY included, centres the view.
Across acrossFor(LayoutAttribute alignment) {
  switch (alignment) {
    case A::leading: case A::left: case A::top: return Across::start;
    case A::trailing: case A::right: case A::bottom: return Across::end;
    case A::width: case A::height: return Across::fill;
    case A::firstBaseline: case A::lastBaseline: return Across::baseline;
    default: return Across::center;
  }
}
bool sameConstraint(const LayoutConstraint& a, const LayoutConstraint& b) {
  return a.firstItem() == b.firstItem() && a.firstAttribute() == b.firstAttribute() && a.relation() == b.relation() &&
         a.secondItem() == b.secondItem() && a.secondAttribute() == b.secondAttribute() &&
         a.constant() == b.constant() && a.priority() == b.priority();
}

// Hashes the items, attributes and constant only; constraints that differ just in relation or
// priority share a bucket, and sameConstraint tells them apart.
std::size_t signature(const LayoutConstraint& constraint) {
  std::size_t hash = std::hash<const void*>()(constraint.firstItem());
  auto mix = [&](std::size_t value) { hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2); };
  mix(std::hash<const void*>()(constraint.secondItem()));
  mix(static_cast<std::size_t>(constraint.firstAttribute()) * 31 + static_cast<std::size_t>(constraint.secondAttribute()));
  mix(std::hash<double>()(constraint.constant()));
  return hash;
}
}  // namespace

StackView::StackView(const Rect& frame) : View(frame) {}

// Each setter rebuilds the constraints at once, so a change takes effect without a further call.
void StackView::setOrientation(Orientation orientation) {
  orientation_ = orientation;
  rebuild();
}

LayoutAttribute StackView::alignment() const {
  if (alignment_) return *alignment_;
  // Until an alignment is set, a column centres on X and a row on Y.
  return orientation_ == Orientation::vertical ? A::centerX : A::centerY;
}

void StackView::setAlignment(LayoutAttribute alignment) {
  alignment_ = alignment;
  rebuild();
}

void StackView::setSpacing(double spacing) {
  spacing_ = spacing;
  rebuild();
}

void StackView::setEdgeInsets(EdgeInsets insets) {
  edgeInsets_ = insets;
  rebuild();
}

void StackView::setDistribution(StackViewDistribution distribution) {
  distribution_ = distribution;
  rebuild();
}

void StackView::setDetachesHiddenViews(bool detaches) {
  detachesHiddenViews_ = detaches;
  rebuild();
}

LayoutPriority StackView::huggingPriority(Orientation orientation) const {
  return hugging_[static_cast<std::size_t>(orientation)];
}

void StackView::setHuggingPriority(LayoutPriority priority, Orientation orientation) {
  hugging_[static_cast<std::size_t>(orientation)] = priority;
  rebuild();
}

// Arranged subviews ------------------------------------------------------------------------------

void StackView::addArrangedSubview(std::shared_ptr<View> view) { insertArrangedSubview(std::move(view), arranged_.size()); }

void StackView::insertArrangedSubview(std::shared_ptr<View> view, std::size_t index) {
  if (view == nullptr) return;
  const auto present = std::find(arranged_.begin(), arranged_.end(), view);
  if (present != arranged_.end()) {
    // Moving a view that is already arranged: erasing it shifts later entries down, so a target
    // past its old slot drops by one; moving a in [a, b, c] to 2 gives [b, a, c], and an index
    // past the end appends.
    if (static_cast<std::size_t>(present - arranged_.begin()) < index) --index;
    arranged_.erase(present);
  }
  View* added = view.get();
  arranged_.insert(arranged_.begin() + static_cast<std::ptrdiff_t>(std::min(index, arranged_.size())), view);
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  if (view->superview() != this) addSubview(std::move(view));
  showOrHide(*added);
  rebuild();
}

void StackView::removeArrangedSubview(View& view) {
  const auto present = std::find_if(arranged_.begin(), arranged_.end(), [&](const auto& v) { return v.get() == &view; });
  if (present == arranged_.end()) return;
  // Holds a reference so the view outlives its erasure while its entries below are cleared by
  // address.
  const auto keep = *present;
  arranged_.erase(present);
  visibility_.erase(&view);
  // Only a view the stack hid is shown again; one the caller hid stays hidden.
  if (std::erase(hiddenByStack_, &view) > 0) view.setHidden(false);
  rebuild();
}

// A subview leaving the stack also leaves the arrangement.
void StackView::willRemoveSubview(View& subview) { removeArrangedSubview(subview); }

void StackView::didChangeHiddenOfSubview(View& subview) {
  // rebuilding_ skips the calls caused by showOrHide's own setHidden.
  if (detachesHiddenViews_ && !rebuilding_ && isArranged(subview)) rebuild();
}

StackViewVisibilityPriority StackView::visibilityPriority(const View& view) const {
  const auto found = visibility_.find(&view);
  // A view with no priority set must hold, so it stays in the layout.
  return found == visibility_.end() ? stackViewVisibilityPriority::mustHold : found->second;
}

void StackView::setVisibilityPriority(StackViewVisibilityPriority priority, View& view) {
  if (!isArranged(view)) return;
  visibility_[&view] = priority;
  showOrHide(view);
  rebuild();
}

std::vector<View*> StackView::detachedViews() const {
  std::vector<View*> detached;
  for (const auto& view : arranged_) {
    if (isDetached(*view)) detached.push_back(view.get());
  }
  return detached;
}

bool StackView::isArranged(const View& view) const {
  return std::find_if(arranged_.begin(), arranged_.end(), [&](const auto& v) { return v.get() == &view; }) !=
         arranged_.end();
}

bool StackView::isDetached(const View& view) const {
  // Detached when the priority is at or below notVisible (0), or when the view is hidden while
  // hidden views detach.
  return visibilityPriority(view) <= stackViewVisibilityPriority::notVisible || (detachesHiddenViews_ && view.isHidden());
}

// A view the stack hides for its visibility priority shows again when the priority lets it.
void StackView::showOrHide(View& view) {
  const bool notVisible = visibilityPriority(view) <= stackViewVisibilityPriority::notVisible;
  // Only entries in hiddenByStack_ are unhidden, so a view its owner hid stays hidden whatever its
  // priority.
  const bool hiddenByStack = std::find(hiddenByStack_.begin(), hiddenByStack_.end(), &view) != hiddenByStack_.end();
  // Marks the stack's own setHidden calls so that didChangeHiddenOfSubview does not rebuild in the
  // middle of the change.
  rebuilding_ = true;
  if (notVisible && !view.isHidden()) {
    hiddenByStack_.push_back(&view);
    view.setHidden(true);
  } else if (!notVisible && hiddenByStack) {
    std::erase(hiddenByStack_, &view);
    view.setHidden(false);
  }
  rebuilding_ = false;
}

// Layout -----------------------------------------------------------------------------------------

void StackView::rebuild() {
  std::vector<LayoutConstraintPtr> made;
  ConstraintMaker make{made};

  // Lead and trail run along the stacking axis, start and end across it, and the insets are picked
  // to match.
  const bool column = orientation_ == Orientation::vertical;
  const A lead = column ? A::top : A::leading;
  const A trail = column ? A::bottom : A::trailing;
  const A length = column ? A::height : A::width;
  const A start = column ? A::leading : A::top;
  const A end = column ? A::trailing : A::bottom;
  const A center = column ? A::centerX : A::centerY;
  const double leadInset = column ? edgeInsets_.top : edgeInsets_.left;
  const double trailInset = column ? edgeInsets_.bottom : edgeInsets_.right;
  const double startInset = column ? edgeInsets_.left : edgeInsets_.top;
  const double endInset = column ? edgeInsets_.right : edgeInsets_.bottom;
  // Just below the arranged views' own hugging, so that they keep their sizes and the stack fits them.
  auto hug = [](LayoutPriority priority) { return std::max<LayoutPriority>(1, priority - 1); };
  // With the default hugging of 250, hugAlong is 249 and hugAcross 248; neither drops below 1.
  const LayoutPriority hugAlong = hug(huggingPriority(orientation_));
  // Across, one step lower still: a stack nested in this one keeps its own fitting size (its pull
  // along its axis) instead of tying with this stack's pull on its edge.
  const LayoutPriority hugAcross =
      std::max<LayoutPriority>(1, hug(huggingPriority(column ? Orientation::horizontal : Orientation::vertical)) - 1);

  std::vector<View*> shown;
  for (const auto& view : arranged_) {
    if (!isDetached(*view)) shown.push_back(view.get());
  }

  if (shown.empty()) {
    // With nothing shown, the stack's own length settles on the two insets, weakly enough for
    // outside constraints to win.
    make(this, length, R::equal, nullptr, A::notAnAttribute, leadInset + trailInset, hugAlong);
  } else {
    make(shown.front(), lead, R::equal, this, lead, leadInset);
    for (std::size_t index = 1; index < shown.size(); ++index) {
      make(shown[index], lead, R::equal, shown[index - 1], trail, spacing_);
      if (distribution_ == StackViewDistribution::fillEqually) {
        make(shown[index], length, R::equal, shown.front(), length, 0);
      }
    }
    if (distribution_ == StackViewDistribution::gravityAreas) {
      // Gravity areas: the last view may end before the trailing edge, and only the weak equality
      // pulls the stack in to fit, so the views keep their sizes packed from the lead.
      make(shown.back(), trail, R::lessThanOrEqual, this, trail, -trailInset);
      make(shown.back(), trail, R::equal, this, trail, -trailInset, hugAlong);
    } else {
      // Fill and fill-equally require the last view to reach the trailing edge, which stretches
      // the views.
      make(shown.back(), trail, R::equal, this, trail, -trailInset);
    }
  }

  const Across across = acrossFor(alignment());
  const A baseline = alignment();
  for (View* view : shown) {
    switch (across) {
      case Across::start:
        make(view, start, R::equal, this, start, startInset);
        // End constants are negated because insets measure inward from the far edge; the required
        // inequality keeps the view inside, and the weak equality shrinks the stack to its widest
        // view.
        make(view, end, R::lessThanOrEqual, this, end, -endInset);
        make(view, end, R::equal, this, end, -endInset, hugAcross);
        break;
      case Across::end:
        make(view, end, R::equal, this, end, -endInset);
        make(view, start, R::greaterThanOrEqual, this, start, startInset);
        make(view, start, R::equal, this, start, startInset, hugAcross);
        break;
      case Across::center:
        // Offsets the centre into the inset area: a start inset of 10 and an end inset of 4 give
        // +3.
        make(view, center, R::equal, this, center, (startInset - endInset) / 2);
        make(view, start, R::greaterThanOrEqual, this, start, startInset);
        make(view, start, R::equal, this, start, startInset, hugAcross);
        break;
      case Across::fill:
        make(view, start, R::equal, this, start, startInset);
        make(view, end, R::equal, this, end, -endInset);
        break;
      case Across::baseline:
        // Each view shares the first one's baseline and stays inside the insets on both sides.
        if (view != shown.front()) make(view, baseline, R::equal, shown.front(), baseline, 0);
        make(view, start, R::greaterThanOrEqual, this, start, startInset);
        make(view, end, R::lessThanOrEqual, this, end, -endInset);
        make(view, start, R::equal, this, start, startInset, hugAcross);
        make(view, end, R::equal, this, end, -endInset, hugAcross);
        break;
    }
  }
  keepUnchanged(std::move(made));
  setNeedsLayout(true);
}

// Only what changed goes out of and into the solver: a constraint made again as it was stays.
void StackView::keepUnchanged(std::vector<LayoutConstraintPtr> made) {
  // Old constraints are bucketed by signature; a new one equal to an old one is replaced in made
  // by the old object, which stays active, so only unmatched new ones are activated and only
  // unmatched old ones deactivated.
  std::unordered_multimap<std::size_t, LayoutConstraintPtr> existing;
  for (auto& constraint : generated_) existing.emplace(signature(*constraint), std::move(constraint));
  std::vector<LayoutConstraintPtr> fresh;
  for (auto& constraint : made) {
    auto [first, last] = existing.equal_range(signature(*constraint));
    const auto same = std::find_if(first, last, [&](const auto& entry) { return sameConstraint(*entry.second, *constraint); });
    if (same != last) {
      constraint = std::move(same->second);
      existing.erase(same);
    } else {
      fresh.push_back(constraint);
    }
  }
  // Leftovers are deactivated before the fresh ones are activated, so an old copy and its
  // replacement are never active at once.
  for (const auto& [hash, constraint] : existing) constraint->setActive(false);
  generated_ = std::move(made);
  LayoutConstraint::activate(fresh);
}

}  // namespace pellora::platform
