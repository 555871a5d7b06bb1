/*
 * Implements menu items and menus: each item keeps a raw pointer to the menu holding it, and
 * insertItem, removeItem, removeAllItems and the destructor keep it in step with the menu's list.
 * update sets each non-separator item's enabled flag from validate, and menuWillOpen and
 * performKeyEquivalent run it first. Callbacks are copied before they run, so one that replaces
 * itself does not destroy the function while it runs. Showing a menu is passed to the installed
 * MenuPresenter and does nothing when none is installed.
 */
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
  // Separators start disabled and update skips them, so they stay disabled.
  item->enabled_ = false;
  return item;
}

void MenuItem::performAction() {
  if (!enabled_ || !action_) return;
  // Runs a copy, so the action may call setAction on its own item without destroying the closure
  // it is running.
  const Action action = action_;
  action(*this);
}

bool MenuItem::validate() {
  if (separator_) return false;
  if (validation_) {
    const auto validation = validation_;
    return validation(*this);
  }
  // Without a validation: enabled when the item has an action, a submenu, or sits in a menu whose
  // owner takes choices, as a pop-up button's does.
  return hasAction() || submenu_ != nullptr || (menu_ != nullptr && menu_->ownerTakesChoices());
}

bool MenuItem::matchesKeyEquivalent(const Event& event) const {
  if (keyEquivalent_.empty() || separator_ || event.type != EventType::keyDown) return false;
  // An upper-case letter asks for Shift as well.
  const bool upper = keyEquivalent_.size() == 1 && keyEquivalent_[0] >= 'A' && keyEquivalent_[0] <= 'Z';
  // Example: key "N" with the default Command mask wants Command and Shift; key "n" wants Command
  // only.
  const std::uint32_t wanted = keyEquivalentModifiers_ | (upper ? modifierFlag::shift : 0);
  constexpr std::uint32_t relevant = modifierFlag::command | modifierFlag::control | modifierFlag::option | modifierFlag::shift;
  // Only these four modifiers are compared; any other flag in the event is ignored.
  if ((event.modifierFlags & relevant) != (wanted & relevant)) return false;
  // An exact match against the characters without modifiers, so "N" matches only when those
  // characters are an upper-case N.
  return event.charactersIgnoringModifiers == keyEquivalent_;
}

Menu::~Menu() {
  // Items can outlive the menu through other shared pointers; clearing menu_ keeps them from
  // pointing at a destroyed menu.
  for (const auto& item : items_) item->menu_ = nullptr;
}

std::shared_ptr<MenuItem> Menu::addItem(std::shared_ptr<MenuItem> item) {
  insertItem(item, items_.size());
  return item;
}

std::shared_ptr<MenuItem> Menu::addItemWithTitle(std::string title, MenuItem::Action action) {
  return addItem(std::make_shared<MenuItem>(std::move(title), std::move(action)));
}

void Menu::insertItem(std::shared_ptr<MenuItem> item, std::size_t index) {
  // An item is in one menu at a time.
  if (item->menu_ != nullptr && item->menu_ != this) item->menu_->removeItem(item);
  item->menu_ = this;
  // An index past the end is clamped, which appends the item.
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), std::move(item));
}

void Menu::removeItem(const std::shared_ptr<MenuItem>& item) {
  const auto found = std::find(items_.begin(), items_.end(), item);
  // Removing an item that is not in this menu does nothing and leaves its menu pointer untouched.
  if (found == items_.end()) return;
  (*found)->menu_ = nullptr;
  items_.erase(found);
}

void Menu::removeAllItems() {
  for (const auto& item : items_) item->menu_ = nullptr;
  items_.clear();
}

int Menu::indexOfItem(const MenuItem* item) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].get() == item) return static_cast<int>(i);
  }
  return -1;
}

int Menu::indexOfItemWithTag(int tag) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // Separators are skipped even when their tag matches; the first matching item wins.
    if (!items_[i]->isSeparatorItem() && items_[i]->tag() == tag) return static_cast<int>(i);
  }
  return -1;
}

void Menu::update() {
  if (!autoenablesItems_) return;
  // A validation may change the menu: walk a copy.
  const auto items = items_;
  for (const auto& item : items) {
    // Hidden items are validated and enabled like the others.
    if (!item->isSeparatorItem()) item->setEnabled(item->validate());
  }
}

void Menu::menuWillOpen() {
  if (willOpen_) {
    const auto willOpen = willOpen_;
    willOpen(*this);
  }
  // Runs after the willOpen callback, so items it adds or changes are validated too.
  update();
}

void Menu::menuDidClose() {
  if (didClose_) {
    const auto didClose = didClose_;
    didClose(*this);
  }
}

bool Menu::performKeyEquivalent(const Event& event) {
  // Brings the enabled flags up to date first, so a key runs only an item whose validation allows
  // it now.
  update();
  const auto items = items_;
  for (const auto& item : items) {
    if (item->isHidden()) continue;
    // Submenus are searched first, depth-first, before the holding item's own key; a hidden item's
    // submenu is skipped with it.
    if (const auto& submenu = item->submenu(); submenu != nullptr && submenu->performKeyEquivalent(event)) return true;
    if (item->isEnabled() && item->matchesKeyEquivalent(event)) {
      item->performAction();
      return true;
    }
  }
  return false;
}

void Menu::popUpContextMenu(const std::shared_ptr<Menu>& menu, View& view, Point point) {
  if (menu == nullptr) return;
  // With no presenter installed the menu is not shown and nothing reports it.
  if (MenuPresenter* presenter = MenuPresenter::installed()) presenter->popUp(menu, view, point);
}

void Menu::popUp(const std::shared_ptr<Menu>& menu, const std::shared_ptr<MenuItem>& positioningItem, Point point,
                 View& view) {
  if (menu == nullptr) return;
  if (MenuPresenter* presenter = MenuPresenter::installed()) presenter->popUp(menu, view, point, positioningItem);
}

}  // namespace pellora::platform
