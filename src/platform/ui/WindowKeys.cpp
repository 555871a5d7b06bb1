// The window's key handling: the key-view loop and the key equivalents of its buttons.
#include <algorithm>
#include <functional>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace pellora::platform {

namespace {
void collect(View& view, const std::function<void(View&)>& visit) {
  if (view.isHidden()) return;
  visit(view);
  for (const auto& subview : view.subviews()) collect(*subview, visit);
}

// Top to bottom, then left to right, by the frames' top-left corners in the window.
std::vector<View*> geometricLoop(View& content) {
  std::vector<std::pair<Rect, View*>> views;
  collect(content, [&](View& view) {
    if (view.canBecomeKeyView()) views.emplace_back(view.convertRectToView(view.bounds(), nullptr), &view);
  });
  std::stable_sort(views.begin(), views.end(), [](const auto& a, const auto& b) {
    if (a.first.maxY() != b.first.maxY()) return a.first.maxY() > b.first.maxY();
    return a.first.minX() < b.first.minX();
  });
  std::vector<View*> loop;
  for (const auto& entry : views) loop.push_back(entry.second);
  return loop;
}

bool anyNextKeyView(View& content) {
  bool found = false;
  collect(content, [&](View& view) { found = found || view.nextKeyView() != nullptr; });
  return found;
}
}  // namespace

std::vector<View*> Window::keyViewLoop() const {
  if (contentView_ == nullptr) return {};
  std::vector<View*> loop = geometricLoop(*contentView_);
  if (loop.empty() || !anyNextKeyView(*contentView_)) return loop;
  // Follow the chain set by hand from the first view of the loop (or the first responder),
  // skipping views that cannot be key views now, until it comes back round.
  View* start = firstResponder() != nullptr ? firstResponder() : loop.front();
  std::vector<View*> chained;
  std::vector<View*> seen;
  for (View* view = start; view != nullptr && std::find(seen.begin(), seen.end(), view) == seen.end();
       view = view->nextKeyView()) {
    seen.push_back(view);
    if (view->window() == this && view->canBecomeKeyView()) chained.push_back(view);
  }
  return chained.empty() ? loop : chained;
}

void Window::selectNextKeyView() {
  const auto loop = keyViewLoop();
  if (loop.empty()) return;
  const auto at = std::find(loop.begin(), loop.end(), firstResponder());
  const std::size_t start = at == loop.end() ? loop.size() - 1 : static_cast<std::size_t>(at - loop.begin());
  for (std::size_t step = 1; step <= loop.size(); ++step) {
    if (makeFirstResponder(loop[(start + step) % loop.size()])) return;
  }
}

void Window::selectPreviousKeyView() {
  const auto loop = keyViewLoop();
  if (loop.empty()) return;
  const auto at = std::find(loop.begin(), loop.end(), firstResponder());
  const std::size_t start = at == loop.end() ? 0 : static_cast<std::size_t>(at - loop.begin());
  for (std::size_t step = 1; step <= loop.size(); ++step) {
    if (makeFirstResponder(loop[(start + loop.size() - step) % loop.size()])) return;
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
