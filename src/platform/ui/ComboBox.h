#pragma once
// An editable text field with a list of proposals. The user may type (onTextEdited, and Return
// sends the action) or choose a proposal (it becomes the text and the action is sent).
#include <string>
#include <vector>

#include "platform/ui/TextField.h"

namespace pellora::platform {

class ComboBox : public TextField {
 public:
  using TextField::TextField;
  std::string_view className() const override { return "NSComboBox"; }

  const std::vector<std::string>& items() const { return items_; }
  void addItem(std::string item) { items_.push_back(std::move(item)); controlDidChange(); }
  void removeAllItems() { items_.clear(); selected_ = -1; controlDidChange(); }
  int numberOfItems() const { return static_cast<int>(items_.size()); }
  // The proposal last chosen or selected, -1 when none.
  int indexOfSelectedItem() const { return selected_; }
  void selectItemAtIndex(int index);

  void userChoseItemAtIndex(int index);

 private:
  std::vector<std::string> items_;
  int selected_ = -1;
};

}  // namespace pellora::platform
