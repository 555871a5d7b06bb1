#pragma once
// A combo box with a list of proposals of its own, some of which may be disabled (drawn one size
// smaller in the disabled colour, not choosable) or special (drawn in the special colour). Its
// data source keeps the list and, while the box's own list is open, styles the rows. What the user
// types, and the proposal the user chooses, reach textChangedAction; the binding ties the text to
// a string variable.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/ComboBox.h"
#include "toolkit/bricks/Binding.h"
#include "toolkit/variables/AnyReadWriteVariable.h"

namespace pellora {

class ComboBoxBrick : public platform::ComboBox {
 public:
  class DataSourceAndTableViewDelegate : public platform::ComboBoxDataSource, public platform::ComboBoxListDelegate {
   public:
    struct Item {
      std::string displayString;
      // Given with the item; nothing reads it.
      std::string internalTitle;
      bool enabled = true;
      bool special = false;
    };

    // The box, set by its constructor and cleared as it goes.
    ComboBoxBrick* brick = nullptr;
    std::vector<Item> internalList;

    // A row outside the list is a programming error: the list asks only for rows it was told of.
    int numberOfItems(const platform::ComboBox& box) override;
    std::string objectValueForItem(const platform::ComboBox& box, int index) override;
    bool shouldSelectRow(const platform::ComboBox& box, int row) override;
    void willDisplayRow(const platform::ComboBox& box, int row, platform::ComboBoxRowLook& look) override;

   private:
    const Item& item(int row) const;
  };
  using Item = DataSourceAndTableViewDelegate::Item;

  explicit ComboBoxBrick(const platform::Rect& frame = platform::Rect());
  ~ComboBoxBrick() override;

  platform::Color specialTextColor = platform::Color::selectedControlColor();
  // True between this box's list appearing and its dismissal.
  bool isPopupOpen = false;
  std::function<void(const std::string&)> textChangedAction;
  // The box holds its data source only weakly; this keeps it.
  const std::shared_ptr<DataSourceAndTableViewDelegate> strongDataSourceLink;

  // Each change the user types goes to textChangedAction, and no further.
  void textDidChange() override;
  // The box's action (a chosen proposal, Return): the text goes to textChangedAction as well.
  void internalAction();
  void addItem(Item item);
  void removeAllItems();
  // While the list is open: makes the data source the list's delegate, when it is not yet, and
  // shows the rows again.
  void setTableViewDelegate();
};

class ComboBoxBrickBinding : public Binding, public Unbindable {
 public:
  ComboBoxBrickBinding(std::shared_ptr<ComboBoxBrick> brick, AnyReadWriteVariable<std::string> variable)
      : brick(std::move(brick)), variable(std::move(variable)) {}

  std::shared_ptr<ComboBoxBrick> brick;
  std::optional<AnyReadWriteVariable<std::string>> variable;

  // The box's text goes to the variable, and the variable's value to the box.
  std::shared_ptr<Binding> activate() override;
  void unbind() override {}
};

}  // namespace pellora
