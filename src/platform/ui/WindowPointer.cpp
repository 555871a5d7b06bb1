// The window's pointer tracking: which tracking areas the pointer is in, and the cursor it shows.
#include <algorithm>
#include <functional>

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace pellora::platform {

namespace {
// Skips hidden views with their whole subtrees and visits parents before children, so areas are
// recorded outer first.
void forEachShownView(View& view, const std::function<void(View&)>& visit) {
  if (view.isHidden()) return;
  visit(view);
  for (const auto& subview : view.subviews()) forEachShownView(*subview, visit);
}

// The part of the view its ancestors let show, in its own coordinates.
Rect visibleRect(const View& view) {
  Rect visible = view.bounds();
  for (const View* ancestor = view.superview(); ancestor != nullptr; ancestor = ancestor->superview()) {
    // Example: bounds 0..100 wide at x=50 in a 120-wide superview; that superview's bounds span x
    // −50..70 here, leaving 0..70 visible.
    visible = visible.intersection(view.convertRectFromView(ancestor->bounds(), ancestor));
  }
  return visible;
}

bool inside(const View& view, const TrackingArea& area, Point locationInWindow) {
  const Point local = view.convertPointFromView(locationInWindow, nullptr);
  const Rect visible = visibleRect(view);
  // With inVisibleRect the area's own rect is ignored; otherwise it is clipped to what shows.
  const Rect rect = (area.options & trackingOption::inVisibleRect) ? visible : area.rect.intersection(visible);
  return rect.contains(local);
}
}  // namespace

void Window::mouseMovedTo(Point locationInWindow, std::uint32_t modifierFlags) {
  if (contentView_ == nullptr) return;
  Event event;
  event.locationInWindow = locationInWindow;
  event.modifierFlags = modifierFlags;

  std::vector<InsideArea> now;
  std::vector<std::shared_ptr<View>> entered;
  std::vector<std::shared_ptr<View>> moved;
  forEachShownView(*contentView_, [&](View& view) {
    const auto& areas = view.trackingAreas();
    for (std::size_t i = 0; i < areas.size(); ++i) {
      if (!inside(view, areas[i], locationInWindow)) continue;
      // Every area containing the point is recorded by view and index; a view with two such areas
      // is listed and called once per area.
      now.push_back({view.weak_from_this(), i});
      const bool wasInside = std::any_of(pointerInside_.begin(), pointerInside_.end(), [&](const InsideArea& a) {
        return a.view.lock().get() == &view && a.index == i;
      });
      // Entered fires only for areas new since the last move; moved fires on every move for areas
      // asking for it.
      if (!wasInside && (areas[i].options & trackingOption::mouseEnteredAndExited)) entered.push_back(view.shared_from_this());
      if (areas[i].options & trackingOption::mouseMoved) moved.push_back(view.shared_from_this());
    }
  });
  // Inner areas are left before the areas around them.
  std::vector<std::shared_ptr<View>> exited;
  // Walking the outer-first list backwards sends inner exits before outer ones.
  for (auto it = pointerInside_.rbegin(); it != pointerInside_.rend(); ++it) {
    const InsideArea& before = *it;
    auto view = before.view.lock();
    if (view == nullptr) continue;
    const bool still = std::any_of(now.begin(), now.end(), [&](const InsideArea& a) {
      return a.view.lock() == view && a.index == before.index;
    });
    const auto& areas = view->trackingAreas();
    // The index is checked against the view's current areas, which may have shrunk since it was
    // recorded.
    if (!still && before.index < areas.size() && (areas[before.index].options & trackingOption::mouseEnteredAndExited)) {
      exited.push_back(view);
    }
  }
  // The new state is stored before any handler runs.
  pointerInside_ = std::move(now);
  // Departures first, then arrivals, then moves, as the pointer crosses from one area to the next.
  event.type = EventType::mouseMoved;
  // The shared pointers keep views alive through handlers that remove them.
  for (const auto& view : exited) view->mouseExited(event);
  for (const auto& view : entered) view->mouseEntered(event);
  for (const auto& view : moved) view->mouseMoved(event);
}

void Window::mouseExitedWindow() {
  // The list is emptied before handlers run, and exits go innermost first.
  std::vector<InsideArea> before = std::move(pointerInside_);
  pointerInside_.clear();
  Event event;
  event.type = EventType::mouseMoved;
  for (auto it = before.rbegin(); it != before.rend(); ++it) {
    const InsideArea& area = *it;
    auto view = area.view.lock();
    if (view != nullptr && area.index < view->trackingAreas().size() &&
        (view->trackingAreas()[area.index].options & trackingOption::mouseEnteredAndExited)) {
      view->mouseExited(event);
    }
  }
}

std::optional<Cursor> Window::cursorAt(Point locationInWindow) const {
  if (contentView_ == nullptr) return std::nullopt;
  // Starts at the deepest view under the point and walks up; the first view that sets a cursor
  // wins.
  for (View* view = contentView_->hitTest(locationInWindow); view != nullptr; view = view->superview()) {
    if (view->cursor()) return view->cursor();
  }
  return std::nullopt;
}

}  // namespace pellora::platform
