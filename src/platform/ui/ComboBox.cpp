#include "platform/ui/ComboBox.h"

namespace pellora::platform {

void ComboBox::selectItemAtIndex(int index) {
  if (index < 0 || index >= numberOfItems()) {
    selected_ = -1;
    return;
  }
  selected_ = index;
  setStringValue(items_[static_cast<std::size_t>(index)]);
}

void ComboBox::userChoseItemAtIndex(int index) {
  if (!isEnabled() || index < 0 || index >= numberOfItems()) return;
  selectItemAtIndex(index);
  sendAction();
}

}  // namespace pellora::platform
