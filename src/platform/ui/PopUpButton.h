#pragma once
// A pop-up button shows the selected item of its menu and lets the user choose another; a pull-down
// button shows its first item as the title and offers the others as commands. Choosing an item
// (what the user does) selects it, runs its closure and sends the button's action.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Menu.h"

namespace pellora::platform {

class PopUpButton : public Button {
 public:
  explicit PopUpButton(const Rect& frame = Rect(), bool pullsDown = false);
  std::string_view className() const override { return "NSPopUpButton"; }

  bool pullsDown() const { return pullsDown_; }
  void setPullsDown(bool pullsDown);
  const std::shared_ptr<Menu>& menu() const { return menu_; }
  std::vector<std::string> itemTitles() const;
  std::shared_ptr<MenuItem> addItem(std::string title);
  void addItem(std::shared_ptr<MenuItem> item);
  void removeAllItems();
  // The item list changed through menu(): the widget and the size follow.
  void itemsDidChange() { controlDidChange(); }

  // -1: none.
  int indexOfSelectedItem() const { return selected_; }
  std::shared_ptr<MenuItem> selectedItem() const;
  std::string titleOfSelectedItem() const;
  void selectItemAtIndex(int index);
  // No item carries the tag: nothing is selected.
  void selectItemWithTag(int tag) { selectItemAtIndex(menu_->indexOfItemWithTag(tag)); }
  // The title the button shows: the first item's when it pulls down, else the selected item's.
  std::string shownTitle() const;

  // The user chose the item at the index: it becomes selected, runs, and the action is sent.
  void userChoseItemAtIndex(int index);

 private:
  bool pullsDown_;
  std::shared_ptr<Menu> menu_ = std::make_shared<Menu>();
  int selected_ = -1;
};

}  // namespace pellora::platform
