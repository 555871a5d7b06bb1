#pragma once
// An editable text field with a list of proposals. The user may type (onTextEdited, and Return
// sends the action) or choose a proposal (it becomes the text and the action is sent).
//
// The proposals are the box's own items, or, once it uses a data source, what the data source
// answers (asked again on reloadData). A list delegate may refuse rows and give each row its own
// text colour and font. The box tells its own observers when its list is about to show and when it
// is dismissed; other boxes' lists are never reported.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextField.h"

namespace pellora::platform {

class ComboBox;

class ComboBoxDataSource {
 public:
  virtual ~ComboBoxDataSource() = default;
  virtual int numberOfItems(const ComboBox& box) = 0;
  virtual std::string objectValueForItem(const ComboBox& box, int index) = 0;
};

// How a row of the list is drawn; none: as the list draws it.
struct ComboBoxRowLook {
  std::optional<Color> textColor;
  std::optional<Font> font;
};

class ComboBoxListDelegate {
 public:
  virtual ~ComboBoxListDelegate() = default;
  // Whether the user may choose the row.
  virtual bool shouldSelectRow(const ComboBox&, int) { return true; }
  // Just before the row shows.
  virtual void willDisplayRow(const ComboBox&, int, ComboBoxRowLook&) {}
};

class ComboBox : public TextField {
 public:
  using TextField::TextField;
  std::string_view className() const override { return "NSComboBox"; }

  const std::vector<std::string>& items() const { return items_; }
  void addItem(std::string item) { items_.push_back(std::move(item)); controlDidChange(); }
  void removeAllItems() { items_.clear(); selected_ = -1; controlDidChange(); }

  // The data source is held weakly, as its owner keeps it.
  bool usesDataSource() const { return usesDataSource_; }
  void setUsesDataSource(bool uses) { usesDataSource_ = uses; controlDidChange(); }
  void setDataSource(std::weak_ptr<ComboBoxDataSource> source) { dataSource_ = std::move(source); }
  // The list shows the data source's answers again.
  void reloadData() { controlDidChange(); }
  // Held weakly.
  const std::weak_ptr<ComboBoxListDelegate>& listDelegate() const { return listDelegate_; }
  void setListDelegate(std::weak_ptr<ComboBoxListDelegate> delegate) { listDelegate_ = std::move(delegate); }

  // The proposals as the list shows them.
  int numberOfItems() const;
  std::string itemObjectValue(int index) const;
  bool isRowSelectable(int index) const;
  ComboBoxRowLook lookOfRow(int index) const;

  // The proposal last chosen or selected, -1 when none.
  int indexOfSelectedItem() const { return selected_; }
  void selectItemAtIndex(int index);

  // Run when this box's list is about to show, and when it has been dismissed.
  void setOnWillPopUp(std::function<void(ComboBox&)> willPopUp) { onWillPopUp_ = std::move(willPopUp); }
  void setOnWillDismiss(std::function<void(ComboBox&)> willDismiss) { onWillDismiss_ = std::move(willDismiss); }
  bool isListShown() const { return listShown_; }

  // The backend's side. A refused row (see isRowSelectable) is not chosen.
  void userChoseItemAtIndex(int index);
  void listWillPopUp();
  void listWasDismissed();

 private:
  std::vector<std::string> items_;
  int selected_ = -1;
  bool usesDataSource_ = false;
  bool listShown_ = false;
  std::weak_ptr<ComboBoxDataSource> dataSource_;
  std::weak_ptr<ComboBoxListDelegate> listDelegate_;
  std::function<void(ComboBox&)> onWillPopUp_;
  std::function<void(ComboBox&)> onWillDismiss_;
};

}  // namespace pellora::platform
