#pragma once
// One run of menu items between separators; the items stay owned by their menu.
#include <memory>
#include <vector>

#include "platform/ui/Menu.h"

namespace pellora {

class MenuItemGroup {
 public:
  MenuItemGroup() = default;
  explicit MenuItemGroup(std::vector<std::shared_ptr<platform::MenuItem>> items) : items(std::move(items)) {}

  std::vector<std::shared_ptr<platform::MenuItem>> items;

  // Inserts the item into the menu of the group's last item, right after it, and makes it the
  // group's last item. An empty group or one whose last item is in no menu is a programming error.
  void addItemToEnd(std::shared_ptr<platform::MenuItem> menuItem);
};

}  // namespace pellora
