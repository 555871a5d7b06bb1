#pragma once
// The main menu cut once into named groups: the runs of items between separators in each top-level
// menu, named from the first item's title in English, French or German ("Help", "Preferences", ...),
// so that items can be added at fixed places without knowing the menu's layout.
#include <map>
#include <memory>
#include <string>

#include "app/MenuItemGroup.h"
#include "platform/ui/Menu.h"

namespace pellora {

class MenuItemManager {
 public:
  // Scans the main menu; without one there are no groups.
  explicit MenuItemManager(const std::shared_ptr<platform::Menu>& mainMenu);

  std::map<std::string, std::shared_ptr<MenuItemGroup>> menuItemGroups;

  std::shared_ptr<MenuItemGroup> group(const std::string& name) const;
  // Stores the new group under the name, then inserts its items, in order, right after the
  // existing group's last item in that item's menu.
  void addMenuItemGroupAfterExistingGroup(const MenuItemGroup& existingGroup, std::shared_ptr<MenuItemGroup> newGroup,
                                          const std::string& withName);

  // The name of a run whose first item has this title.
  static std::string groupName(const std::string& title);
};

}  // namespace pellora
