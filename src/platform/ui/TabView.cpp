/*
 * Keeps a tab view's pages in order and makes only the selected page's view a subview. Adding a
 * page links it to this tab view through its back pointer, and selects it when nothing is selected
 * yet. Removing a page unlinks it, and when that page was the selected one the first page left
 * takes its place. Selecting swaps the old page's view out for the new one and asks for layout;
 * layout then sizes the selected view to the tab view's whole frame.
 */
#include "platform/ui/TabView.h"

#include <algorithm>

namespace pellora::platform {

TabView::TabView(const Rect& frame) : View(frame) {}

void TabView::addTabViewItem(std::shared_ptr<TabViewItem> item) {
  // A page that already belongs to a tab view, this one included, is refused, so a page is never
  // listed twice.
  if (item == nullptr || item->tabView_ != nullptr) return;
  item->tabView_ = this;
  items_.push_back(item);
  if (selected_ == nullptr) selectTabViewItem(item.get());
}

void TabView::removeTabViewItem(TabViewItem& item) {
  const auto found = std::find_if(items_.begin(), items_.end(), [&](const auto& i) { return i.get() == &item; });
  if (found == items_.end()) return;
  // Holds the page alive for the rest of the call, so the caller's reference stays valid after its
  // entry is erased.
  const auto keep = *found;
  if (selected_ == &item) {
    if (item.view() != nullptr) item.view()->removeFromSuperview();
    selected_ = nullptr;
  }
  item.tabView_ = nullptr;
  items_.erase(found);
  // A new page is chosen only when the removed page was the selected one; removing any other page
  // leaves the selection as it is.
  if (selected_ == nullptr && !items_.empty()) selectTabViewItem(items_.front().get());
}

std::optional<std::size_t> TabView::indexOfTabViewItemWithIdentifier(const TabViewItem::Identifier& identifier) const {
  for (std::size_t index = 0; index < items_.size(); ++index) {
    if (items_[index]->identifier() == identifier) return index;
  }
  return std::nullopt;
}

void TabView::selectTabViewItem(TabViewItem* item) {
  if (item == nullptr || item->tabView_ != this || item == selected_) return;
  if (selected_ != nullptr && selected_->view() != nullptr) selected_->view()->removeFromSuperview();
  selected_ = item;
  if (View* view = item->view()) {
    view->setTranslatesAutoresizingMaskIntoConstraints(true);
    addSubview(view->shared_from_this());
  }
  setNeedsLayout(true);
}

void TabView::selectTabViewItemAtIndex(std::size_t index) {
  if (index < items_.size()) selectTabViewItem(items_[index].get());
}

// The selected page fills the tab view.
void TabView::layout() {
  if (selected_ != nullptr && selected_->view() != nullptr) {
    selected_->view()->setFrame(Rect(Point(), frame().size));
  }
}

}  // namespace pellora::platform
