#include "platform/ui/Menu.h"

#include <algorithm>

namespace pellora::platform {

namespace {
std::shared_ptr<MenuPresenter>& installedPresenter() {
  static std::shared_ptr<MenuPresenter> presenter;
  return presenter;
}
}  // namespace

MenuPresenter* MenuPresenter::installed() { return installedPresenter().get(); }

void MenuPresenter::install(std::shared_ptr<MenuPresenter> presenter) { installedPresenter() = std::move(presenter); }

std::shared_ptr<MenuItem> MenuItem::separatorItem() {
  auto item = std::make_shared<MenuItem>();
  item->separator_ = true;
  item->enabled_ = false;
  return item;
}

void MenuItem::performAction() {
  if (!enabled_ || !action_) return;
  const Action action = action_;
  action(*this);
}

std::shared_ptr<MenuItem> Menu::addItem(std::shared_ptr<MenuItem> item) {
  items_.push_back(item);
  return item;
}

std::shared_ptr<MenuItem> Menu::addItemWithTitle(std::string title, MenuItem::Action action) {
  return addItem(std::make_shared<MenuItem>(std::move(title), std::move(action)));
}

void Menu::insertItem(std::shared_ptr<MenuItem> item, std::size_t index) {
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), std::move(item));
}

int Menu::indexOfItemWithTag(int tag) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i]->isSeparatorItem() && items_[i]->tag() == tag) return static_cast<int>(i);
  }
  return -1;
}

void Menu::menuWillOpen() {
  if (willOpen_) willOpen_(*this);
}

void Menu::popUpContextMenu(const std::shared_ptr<Menu>& menu, View& view, Point point) {
  if (menu == nullptr) return;
  if (MenuPresenter* presenter = MenuPresenter::installed()) presenter->popUp(menu, view, point);
}

}  // namespace pellora::platform
