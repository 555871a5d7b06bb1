#pragma once
// Menus and their items as the view tree keeps them: titles, tags, enabled flags, check marks,
// submenus and the closure an item runs when the user chooses it. The backend shows them as real
// menus (pop-up buttons, pull-downs, context menus) through the installed MenuPresenter.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace pellora::platform {

class Menu;

class MenuItem {
 public:
  using Action = std::function<void(MenuItem& item)>;

  explicit MenuItem(std::string title = {}, Action action = {}) : title_(std::move(title)), action_(std::move(action)) {}
  static std::shared_ptr<MenuItem> separatorItem();

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  ControlStateValue state() const { return state_; }
  void setState(ControlStateValue state) { state_ = state; }
  bool isSeparatorItem() const { return separator_; }
  const std::shared_ptr<Menu>& submenu() const { return submenu_; }
  void setSubmenu(std::shared_ptr<Menu> submenu) { submenu_ = std::move(submenu); }
  void setAction(Action action) { action_ = std::move(action); }
  // What choosing the item does: runs its closure (a disabled item does nothing).
  void performAction();

 private:
  std::string title_;
  Action action_;
  int tag_ = 0;
  bool enabled_ = true;
  bool separator_ = false;
  ControlStateValue state_ = ControlStateValue::off;
  std::shared_ptr<Menu> submenu_;
};

class Menu {
 public:
  explicit Menu(std::string title = {}) : title_(std::move(title)) {}

  const std::string& title() const { return title_; }
  const std::vector<std::shared_ptr<MenuItem>>& items() const { return items_; }
  std::shared_ptr<MenuItem> addItem(std::shared_ptr<MenuItem> item);
  std::shared_ptr<MenuItem> addItemWithTitle(std::string title, MenuItem::Action action = {});
  void insertItem(std::shared_ptr<MenuItem> item, std::size_t index);
  void removeAllItems() { items_.clear(); }
  // -1 when no item has the tag.
  int indexOfItemWithTag(int tag) const;

  // Called just before the menu shows, to bring its items up to date.
  void setWillOpen(std::function<void(Menu&)> willOpen) { willOpen_ = std::move(willOpen); }
  void menuWillOpen();

  // Shows the menu at a point of the view (its own coordinates), as a context menu does.
  static void popUpContextMenu(const std::shared_ptr<Menu>& menu, View& view, Point point);

 private:
  std::string title_;
  std::vector<std::shared_ptr<MenuItem>> items_;
  std::function<void(Menu&)> willOpen_;
};

// The backend's side: shows a menu without waiting for the user's choice.
class MenuPresenter {
 public:
  virtual ~MenuPresenter() = default;
  virtual void popUp(const std::shared_ptr<Menu>& menu, View& view, Point point) = 0;

  static MenuPresenter* installed();
  static void install(std::shared_ptr<MenuPresenter> presenter);
};

}  // namespace pellora::platform
