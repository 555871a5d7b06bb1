/*
 * Implements a button that lists a menu's items and keeps one selected index, where -1 means none.
 * A pull-down shows its first item's title and selects nothing by itself; a pop-up shows the
 * selected item's title. Every change to the items, the selection or the mode ends in
 * controlDidChange.
 */
#include "platform/ui/PopUpButton.h"

namespace pellora::platform {

PopUpButton::PopUpButton(const Rect& frame, bool pullsDown) : Button(frame), pullsDown_(pullsDown) {
  // Makes the menu's items validate as enabled without an action of their own, since the button
  // takes the choice.
  menu_->setOwnerTakesChoices(true);
}

void PopUpButton::setPullsDown(bool pullsDown) {
  pullsDown_ = pullsDown;
  controlDidChange();
}

std::vector<std::string> PopUpButton::itemTitles() const {
  std::vector<std::string> titles;
  for (const auto& item : menu_->items()) titles.push_back(item->title());
  return titles;
}

std::shared_ptr<MenuItem> PopUpButton::addItem(std::string title) {
  auto item = std::make_shared<MenuItem>(std::move(title));
  addItem(item);
  return item;
}

void PopUpButton::addItem(std::shared_ptr<MenuItem> item) {
  menu_->addItem(std::move(item));
  // A pop-up selects its first item, as the platform's does.
  if (selected_ < 0 && !pullsDown_) selected_ = 0;
  controlDidChange();
}

void PopUpButton::removeAllItems() {
  menu_->removeAllItems();
  // Clearing the items also clears the selection, so the index never points past the list.
  selected_ = -1;
  controlDidChange();
}

std::shared_ptr<MenuItem> PopUpButton::selectedItem() const {
  const auto& items = menu_->items();
  return selected_ >= 0 && selected_ < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(selected_)]
                                                                      : nullptr;
}

std::string PopUpButton::titleOfSelectedItem() const {
  const auto item = selectedItem();
  return item != nullptr ? item->title() : std::string();
}

void PopUpButton::selectItemAtIndex(int index) {
  // Any out-of-range index becomes -1, selecting nothing; choosing the current index again reports
  // no change.
  if (index < -1 || index >= static_cast<int>(menu_->items().size())) index = -1;
  if (index == selected_) return;
  selected_ = index;
  controlDidChange();
}

std::string PopUpButton::shownTitle() const {
  if (!pullsDown_) return titleOfSelectedItem();
  return menu_->items().empty() ? std::string() : menu_->items().front()->title();
}

void PopUpButton::userChoseItemAtIndex(int index) {
  // Ignored while the button is disabled or for an index outside the list; a disabled or separator
  // item below is ignored too.
  if (!isEnabled() || index < 0 || index >= static_cast<int>(menu_->items().size())) return;
  const auto item = menu_->items()[static_cast<std::size_t>(index)];
  if (!item->isEnabled() || item->isSeparatorItem()) return;
  selectItemAtIndex(index);
  // Selection first, then the item's closure, then the button's action, so both run with the new
  // selection already in place.
  item->performAction();
  sendAction();
}

}  // namespace pellora::platform
