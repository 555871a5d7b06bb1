// The window's key handling: the key-view loop and the key equivalents of its buttons.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClipView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace pellora::platform {

namespace {
// Records how the first responder is being moved while the move runs.
class KeyViewMoveScope {
 public:
  KeyViewMoveScope(Window::KeyViewMove& slot, Window::KeyViewMove move) : slot_(slot), before_(std::exchange(slot, move)) {}
  ~KeyViewMoveScope() { slot_ = before_; }
  KeyViewMoveScope(const KeyViewMoveScope&) = delete;
  KeyViewMoveScope& operator=(const KeyViewMoveScope&) = delete;

 private:
  Window::KeyViewMove& slot_;
  Window::KeyViewMove before_;
};

void collect(View& view, const std::function<void(View&)>& visit) {
  if (view.isHidden()) return;
  visit(view);
  for (const auto& subview : view.subviews()) collect(*subview, visit);
}

// The key views in and under the view: each view before its subviews, and the subviews of every
// view from top to bottom, then left to right, by their frames' top-left corners in the window.
void appendGeometric(View& view, std::vector<View*>* loop) {
  if (view.isHidden()) return;
  if (view.canBecomeKeyView()) loop->push_back(&view);
  std::vector<std::pair<Rect, View*>> subviews;
  for (const auto& subview : view.subviews()) {
    if (!subview->isHidden()) subviews.emplace_back(subview->convertRectToView(subview->bounds(), nullptr), subview.get());
  }
  std::stable_sort(subviews.begin(), subviews.end(), [](const auto& a, const auto& b) {
    if (a.first.maxY() != b.first.maxY()) return a.first.maxY() > b.first.maxY();
    return a.first.minX() < b.first.minX();
  });
  for (const auto& entry : subviews) appendGeometric(*entry.second, loop);
}

// The key-view loop holds the shown views that can become key views, the subviews of each view
// from top to bottom, left to right; chains of next key views set by hand take over: meeting a
// view of a chain (or a view inside a group of one) places the whole chain there, from its head.
// A view of a chain stands for itself when it can be a key view, else (a group) for the key views
// inside it in geometric order, which may hold chains of their own.
class LoopBuilder {
 public:
  LoopBuilder(const Window& window, View& content) : window_(window) {
    // Chains are followed through views out of the window (another tab's) or hidden.
    collect(content, [&](View& view) {
      for (View* link = &view; link->nextKeyView() != nullptr && namedBy_.emplace(link->nextKeyView(), link).second;
           link = link->nextKeyView()) {
      }
    });
    std::vector<View*> geometric;
    appendGeometric(content, &geometric);
    for (View* key : geometric) place(key);
  }
  std::vector<View*> loop;

 private:
  bool isChained(View& view) const { return view.nextKeyView() != nullptr || namedBy_.count(&view) != 0; }

  // The chain's first view; in a closed chain, the view it was met at.
  View* headOf(View* entry) const {
    std::set<View*> seen{entry};
    View* head = entry;
    for (auto found = namedBy_.find(head); found != namedBy_.end(); found = namedBy_.find(head)) {
      if (!seen.insert(found->second).second) return entry;
      head = found->second;
    }
    return head;
  }

  void place(View* key) {
    if (placed_.count(key) != 0) return;
    for (View* view = key; view != nullptr; view = view->superview()) {
      if (!isChained(*view)) continue;
      if (entered_.count(view) == 0) run(headOf(view));
      break;
    }
    if (placed_.insert(key).second) loop.push_back(key);
  }

  void run(View* head) {
    for (View* entry = head; entry != nullptr && entered_.insert(entry).second; entry = entry->nextKeyView()) {
      if (entry->window() != &window_ || entry->isHiddenOrHasHiddenAncestor()) continue;
      std::vector<View*> inside;
      appendGeometric(*entry, &inside);
      for (View* key : inside) place(key);
    }
  }

  const Window& window_;
  std::map<View*, View*> namedBy_;
  std::set<View*> placed_;
  std::set<View*> entered_;
};
}  // namespace

namespace {
// Where a visible span starting at `origin`, `length` long, moves to show [low, high]: the least
// move; a span longer than the visible one that already shows in part stays where it is.
double originShowing(double low, double high, double origin, double length) {
  if (high - low > length) return high > origin && low < origin + length ? origin : low;
  if (low < origin) return low;
  if (high > origin + length) return high - length;
  return origin;
}

// Tab reached the view: every clip view around it scrolls, innermost first, until it is in sight.
void scrollIntoSight(View& view) {
  Rect wanted = view.bounds();
  const View* in = &view;
  for (View* up = view.superview(); up != nullptr; up = up->superview()) {
    auto* clip = dynamic_cast<ClipView*>(up);
    if (clip == nullptr) continue;
    const Rect target = in->convertRectToView(wanted, clip);
    const Rect visible = clip->bounds();
    clip->scrollToPoint(Point{originShowing(target.minX(), target.maxX(), visible.minX(), visible.width()),
                              originShowing(target.minY(), target.maxY(), visible.minY(), visible.height())});
    wanted = in->convertRectToView(wanted, clip).intersection(clip->bounds());
    if (wanted.isEmpty()) return;
    in = clip;
  }
}
}  // namespace

std::vector<View*> Window::keyViewLoop() const {
  if (contentView_ == nullptr) return {};
  return LoopBuilder(*this, *contentView_).loop;
}

void Window::selectNextKeyView() {
  const auto loop = keyViewLoop();
  if (loop.empty()) return;
  const KeyViewMoveScope moving(keyViewMove_, KeyViewMove::next);
  const auto at = std::find(loop.begin(), loop.end(), firstResponder());
  const std::size_t start = at == loop.end() ? loop.size() - 1 : static_cast<std::size_t>(at - loop.begin());
  for (std::size_t step = 1; step <= loop.size(); ++step) {
    View* next = loop[(start + step) % loop.size()];
    if (makeFirstResponder(next)) return scrollIntoSight(*next);
  }
}

void Window::selectPreviousKeyView() {
  const auto loop = keyViewLoop();
  if (loop.empty()) return;
  const KeyViewMoveScope moving(keyViewMove_, KeyViewMove::previous);
  const auto at = std::find(loop.begin(), loop.end(), firstResponder());
  const std::size_t start = at == loop.end() ? 0 : static_cast<std::size_t>(at - loop.begin());
  for (std::size_t step = 1; step <= loop.size(); ++step) {
    View* previous = loop[(start + loop.size() - step) % loop.size()];
    if (makeFirstResponder(previous)) return scrollIntoSight(*previous);
  }
}

bool Window::performKeyEquivalent(const Event& event) {
  if (contentView_ == nullptr) return Application::shared().performMainMenuKeyEquivalent(event);
  Button* match = nullptr;
  collect(*contentView_, [&](View& view) {
    auto* button = dynamic_cast<Button*>(&view);
    if (match == nullptr && button != nullptr && button->isEnabled() && button->matchesKeyEquivalent(event)) {
      match = button;
    }
  });
  // Keys no button takes may be the main menu's.
  if (match == nullptr) return Application::shared().performMainMenuKeyEquivalent(event);
  const auto keep = match->shared_from_this();
  match->performClick();
  return true;
}

}  // namespace pellora::platform
