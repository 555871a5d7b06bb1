/*
 * Holds one page's identifier, label and view; setting the view while the page is selected swaps
 * it at once, taking the old view out of the tab view, adding the new one and asking for layout.
 * On a page that is not selected, the new view is only stored.
 */
#include "platform/ui/TabViewItem.h"

#include "platform/ui/TabView.h"
#include "platform/ui/View.h"

namespace pellora::platform {

TabViewItem::TabViewItem(Identifier identifier)
    : identifier_(std::move(identifier)), view_(std::make_shared<View>()) {}

void TabViewItem::setView(std::shared_ptr<View> view) {
  const bool shown = tabView_ != nullptr && tabView_->selectedTabViewItem() == this;
  if (shown && view_ != nullptr) view_->removeFromSuperview();
  view_ = std::move(view);
  if (shown && view_ != nullptr) {
    tabView_->addSubview(view_);
    tabView_->setNeedsLayout(true);
  }
}

}  // namespace pellora::platform
