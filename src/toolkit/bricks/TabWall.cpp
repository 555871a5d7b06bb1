/*
 * Builds a tab view with no tabs, border or background, whose pages are walls. createNewWall makes
 * an item identified by the number of items so far, pins a new wall to the item's view and records
 * the wall against the item. switchToWall looks up that record to select the page.
 */
#include "toolkit/bricks/TabWall.h"

#include <cstdint>

#include "platform/ui/LayoutConstraint.h"

namespace pellora {

using platform::TabViewItem;

TabWall::TabWall(const platform::Rect& frame) : TabView(frame) {
  setTranslatesAutoresizingMaskIntoConstraints(false);
  setTabViewType(platform::TabViewType::noTabsNoBorder);
  setDrawsBackground(false);
}

std::shared_ptr<Wall> TabWall::createNewWall() {
  auto item = std::make_shared<TabViewItem>(static_cast<std::int64_t>(numberOfTabViewItems()));
  auto wall = std::make_shared<Wall>();
  // If the item has no view, the item is still added, but the wall is returned unattached and
  // unrecorded, so switchToWall ignores it.
  if (platform::View* page = item->view()) {
    page->addSubview(wall);
    page->addConstraints({wall->topAnchor().constraintEqualTo(page->topAnchor()),
                          wall->bottomAnchor().constraintEqualTo(page->bottomAnchor()),
                          wall->leftAnchor().constraintEqualTo(page->leftAnchor()),
                          wall->rightAnchor().constraintEqualTo(page->rightAnchor())});
    contentWallToTabViewItemDict_[wall.get()] = item;
  }
  addTabViewItem(item);
  return wall;
}

void TabWall::switchToWall(const Wall& wall) {
  const auto found = contentWallToTabViewItemDict_.find(&wall);
  if (found == contentWallToTabViewItemDict_.end() || found->second.get() == selectedTabViewItem()) return;
  selectTabViewItem(found->second.get());
  setNeedsDisplay(true);
}

}  // namespace pellora
