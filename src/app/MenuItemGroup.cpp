/*
 * Appends an item to a menu item group, both to the group's list and to the menu itself, directly
 * after the group's current last item.
 */
#include "app/MenuItemGroup.h"

#include "platform/core/Log.h"

namespace pellora {

void MenuItemGroup::addItemToEnd(std::shared_ptr<platform::MenuItem> menuItem) {
  if (items.empty() || items.back()->menu() == nullptr) platform::fatal("the menu item group has no last item in a menu");
  platform::Menu& menu = *items.back()->menu();
  const int index = menu.indexOfItem(items.back().get());
  menu.insertItem(menuItem, static_cast<std::size_t>(index + 1));
  items.push_back(std::move(menuItem));
}

}  // namespace pellora
