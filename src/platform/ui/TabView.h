#pragma once
// A view that shows one of its pages at a time; the pages are switched by code. Only the selected
// page's view is a subview, and the tab view sets its frame to fill the content area. Tabs and
// borders are not drawn: every type shows its pages edge to edge.
#include <memory>
#include <vector>

#include "platform/ui/TabViewItem.h"
#include "platform/ui/View.h"

namespace pellora::platform {

enum class TabViewType { topTabsBezelBorder = 0, noTabsBezelBorder = 4, noTabsLineBorder = 5, noTabsNoBorder = 6 };

class TabView : public View {
 public:
  explicit TabView(const Rect& frame = Rect());
  std::string_view className() const override { return "NSTabView"; }

  TabViewType tabViewType() const { return type_; }
  void setTabViewType(TabViewType type) { type_ = type; }
  bool drawsBackground() const { return drawsBackground_; }
  void setDrawsBackground(bool draws) { drawsBackground_ = draws; }

  const std::vector<std::shared_ptr<TabViewItem>>& tabViewItems() const { return items_; }
  std::size_t numberOfTabViewItems() const { return items_.size(); }
  // The first page added is selected.
  void addTabViewItem(std::shared_ptr<TabViewItem> item);
  void removeTabViewItem(TabViewItem& item);
  // Index of the first page with the identifier, or none.
  std::optional<std::size_t> indexOfTabViewItemWithIdentifier(const TabViewItem::Identifier& identifier) const;

  TabViewItem* selectedTabViewItem() const { return selected_; }
  // A page of another tab view is ignored.
  void selectTabViewItem(TabViewItem* item);
  void selectTabViewItemAtIndex(std::size_t index);

 protected:
  void layout() override;

 private:
  std::vector<std::shared_ptr<TabViewItem>> items_;
  TabViewItem* selected_ = nullptr;
  TabViewType type_ = TabViewType::topTabsBezelBorder;
  bool drawsBackground_ = true;
};

}  // namespace pellora::platform
