/*
 * Answers the proposals from the box's own items or, once it uses a data source, from that weakly
 * held source. It also turns the backend's choices and list events into selection, text, the
 * action and observer calls. A user's choice must pass the enabled, range and delegate checks
 * before selectItemAtIndex copies the proposal into the text and sendAction runs.
 */
#include "platform/ui/ComboBox.h"

namespace pellora::platform {

int ComboBox::numberOfItems() const {
  if (!usesDataSource_) return static_cast<int>(items_.size());
  const auto source = dataSource_.lock();
  // An expired source counts as an empty list, so every index is then out of range.
  return source != nullptr ? source->numberOfItems(*this) : 0;
}

std::string ComboBox::itemObjectValue(int index) const {
  if (index < 0 || index >= numberOfItems()) return {};
  if (!usesDataSource_) return items_[static_cast<std::size_t>(index)];
  // Reached only after numberOfItems counted this index through the same source.
  return dataSource_.lock()->objectValueForItem(*this, index);
}

bool ComboBox::isRowSelectable(int index) const {
  const auto delegate = listDelegate_.lock();
  // With no delegate, or one that has expired, every row may be chosen.
  return delegate == nullptr || delegate->shouldSelectRow(*this, index);
}

ComboBoxRowLook ComboBox::lookOfRow(int index) const {
  ComboBoxRowLook look;
  if (const auto delegate = listDelegate_.lock()) delegate->willDisplayRow(*this, index, look);
  return look;
}

void ComboBox::selectItemAtIndex(int index) {
  // An out-of-range index, such as -1 or numberOfItems(), clears the selection but leaves the text
  // as it was.
  if (index < 0 || index >= numberOfItems()) {
    selected_ = -1;
    return;
  }
  selected_ = index;
  setStringValue(itemObjectValue(index));
}

void ComboBox::userChoseItemAtIndex(int index) {
  if (!isEnabled() || index < 0 || index >= numberOfItems() || !isRowSelectable(index)) return;
  selectItemAtIndex(index);
  sendAction();
}

void ComboBox::listWillPopUp() {
  listShown_ = true;
  if (onWillPopUp_) {
    // The copy keeps the running callback alive even if it replaces itself through setOnWillPopUp.
    const auto willPopUp = onWillPopUp_;
    willPopUp(*this);
  }
}

void ComboBox::listWasDismissed() {
  // Reports a dismissal only after a pop-up, so a repeated dismissal is silent.
  if (!listShown_) return;
  listShown_ = false;
  if (onWillDismiss_) {
    const auto willDismiss = onWillDismiss_;
    willDismiss(*this);
  }
}

}  // namespace pellora::platform
