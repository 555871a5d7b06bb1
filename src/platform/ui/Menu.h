#pragma once
// Menus and their items as the view tree keeps them: titles (plain or attributed), tags, enabled
// flags, check marks, key equivalents, submenus and the closure an item runs when the user chooses
// it. A menu that enables its items itself asks each item's target (its validation) just before it
// shows and before a key equivalent runs. The backend shows menus as real menus (pop-up buttons,
// pull-downs, context menus, menus popped up at a point) through the installed MenuPresenter.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Control.h"
#include "platform/ui/Event.h"

namespace pellora::platform {

class Menu;

class MenuItem {
 public:
  using Action = std::function<void(MenuItem& item)>;

  explicit MenuItem(std::string title = {}, Action action = {}, std::string keyEquivalent = {})
      : title_(std::move(title)), action_(std::move(action)), keyEquivalent_(std::move(keyEquivalent)) {}
  virtual ~MenuItem() = default;
  static std::shared_ptr<MenuItem> separatorItem();

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  // Shown in place of the title when set (its fonts and colours); the title stays as it is.
  const std::optional<AttributedString>& attributedTitle() const { return attributedTitle_; }
  void setAttributedTitle(std::optional<AttributedString> title) { attributedTitle_ = std::move(title); }
  // A heading of the items below it, shown as such.
  virtual bool isSectionHeader() const { return false; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  ControlStateValue state() const { return state_; }
  void setState(ControlStateValue state) { state_ = state; }
  bool isSeparatorItem() const { return separator_; }
  // A hidden item is not shown and cannot be chosen, not even by its key.
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }
  const std::shared_ptr<Menu>& submenu() const { return submenu_; }
  void setSubmenu(std::shared_ptr<Menu> submenu) { submenu_ = std::move(submenu); }
  void setAction(Action action) { action_ = std::move(action); }
  bool hasAction() const { return static_cast<bool>(action_); }
  // What choosing the item does: runs its closure (a disabled item does nothing).
  void performAction();

  // The key that chooses the item with the modifiers (Command unless told): a lower-case letter,
  // or an upper-case one for Shift as well.
  const std::string& keyEquivalent() const { return keyEquivalent_; }
  void setKeyEquivalent(std::string key) { keyEquivalent_ = std::move(key); }
  std::uint32_t keyEquivalentModifierMask() const { return keyEquivalentModifiers_; }
  void setKeyEquivalentModifierMask(std::uint32_t mask) { keyEquivalentModifiers_ = mask; }
  bool matchesKeyEquivalent(const Event& event) const;

  // The target's answer whether the item can be chosen now, asked by a menu that enables its items
  // itself. Without one, an item is enabled when it has an action or a submenu.
  void setValidation(std::function<bool(MenuItem&)> validation) { validation_ = std::move(validation); }
  bool validate();

  // The menu that holds the item, or null.
  Menu* menu() const { return menu_; }

 private:
  friend class Menu;
  std::string title_;
  Action action_;
  std::string keyEquivalent_;
  std::uint32_t keyEquivalentModifiers_ = modifierFlag::command;
  std::optional<AttributedString> attributedTitle_;
  std::function<bool(MenuItem&)> validation_;
  Menu* menu_ = nullptr;
  int tag_ = 0;
  bool enabled_ = true;
  bool separator_ = false;
  bool hidden_ = false;
  ControlStateValue state_ = ControlStateValue::off;
  std::shared_ptr<Menu> submenu_;
};

class Menu {
 public:
  explicit Menu(std::string title = {}) : title_(std::move(title)) {}
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  const std::string& title() const { return title_; }
  const std::vector<std::shared_ptr<MenuItem>>& items() const { return items_; }
  std::shared_ptr<MenuItem> addItem(std::shared_ptr<MenuItem> item);
  std::shared_ptr<MenuItem> addItemWithTitle(std::string title, MenuItem::Action action = {});
  void insertItem(std::shared_ptr<MenuItem> item, std::size_t index);
  void removeItem(const std::shared_ptr<MenuItem>& item);
  void removeAllItems();
  int indexOfItem(const MenuItem* item) const;
  // -1 when no item has the tag.
  int indexOfItemWithTag(int tag) const;

  // On by default: the items' enabled flags come from their validation (see MenuItem::validate).
  bool autoenablesItems() const { return autoenablesItems_; }
  void setAutoenablesItems(bool autoenables) { autoenablesItems_ = autoenables; }
  // Enables the items from their validation when the menu enables them itself.
  void update();
  // The menu's owner (a pop-up button) takes the choice of any item: items need no action of their own.
  bool ownerTakesChoices() const { return ownerTakesChoices_; }
  void setOwnerTakesChoices(bool takes) { ownerTakesChoices_ = takes; }

  // Called just before the menu shows, to bring its items up to date; the items are enabled after it.
  void setWillOpen(std::function<void(Menu&)> willOpen) { willOpen_ = std::move(willOpen); }
  void menuWillOpen();
  // Called once the menu has closed, chosen or not.
  void setDidClose(std::function<void(Menu&)> didClose) { didClose_ = std::move(didClose); }
  void menuDidClose();

  // The enabled item, here or in a submenu, whose key equivalent the key is: it runs. True when one did.
  bool performKeyEquivalent(const Event& event);

  // Shows the menu at a point of the view (its own coordinates), as a context menu does.
  static void popUpContextMenu(const std::shared_ptr<Menu>& menu, View& view, Point point);
  // Shows the menu with its top left at the point of the view (the positioning item, when given,
  // placed there instead), without waiting for the choice.
  static void popUp(const std::shared_ptr<Menu>& menu, const std::shared_ptr<MenuItem>& positioningItem, Point point,
                    View& view);

 private:
  std::string title_;
  std::vector<std::shared_ptr<MenuItem>> items_;
  bool autoenablesItems_ = true;
  bool ownerTakesChoices_ = false;
  std::function<void(Menu&)> willOpen_;
  std::function<void(Menu&)> didClose_;
};

// The backend's side: shows a menu without waiting for the user's choice.
class MenuPresenter {
 public:
  virtual ~MenuPresenter() = default;
  // At the point of the view; with a positioning item, that item lies at the point.
  virtual void popUp(const std::shared_ptr<Menu>& menu, View& view, Point point,
                     const std::shared_ptr<MenuItem>& positioningItem = nullptr) = 0;

  static MenuPresenter* installed();
  static void install(std::shared_ptr<MenuPresenter> presenter);
};

}  // namespace pellora::platform
