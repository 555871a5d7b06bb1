/*
 * Implements the combo box brick. Its data source keeps the item list. Once it is made the list's
 * delegate while the popup is open, it styles each row from the item's enabled and special flags
 * and the box's control size. The constructor wires the box to the data source, its action and its
 * popup callbacks. The destructor clears the data source's back pointer, so a data source that
 * outlives the box stops consulting it. The binding sends typed or chosen text to a string
 * variable and mirrors the variable back into the box.
 */
#include "toolkit/bricks/ComboBoxBrick.h"

#include "platform/core/Log.h"
#include "platform/ui/Font.h"

namespace pellora {

using platform::ControlSize;
using platform::Font;

namespace {
// Maps each size to the next smaller one, stopping at mini: large gives regular, regular gives
// small, and small and mini both give mini. The return after the switch covers values outside the
// listed cases.
ControlSize oneSmaller(ControlSize size) {
  switch (size) {
    case ControlSize::regular: return ControlSize::small;
    case ControlSize::small:
    case ControlSize::mini: return ControlSize::mini;
    case ControlSize::large: return ControlSize::regular;
  }
  return ControlSize::mini;
}
}  // namespace

const ComboBoxBrick::Item& ComboBoxBrick::DataSourceAndTableViewDelegate::item(int row) const {
  // Every row lookup of the data source passes through here, so a bad row ends the program instead
  // of reading past the vector.
  if (row < 0 || row >= static_cast<int>(internalList.size())) {
    platform::fatal("ComboBoxBrick: row " + std::to_string(row) + " is not in the list");
  }
  return internalList[static_cast<std::size_t>(row)];
}

int ComboBoxBrick::DataSourceAndTableViewDelegate::numberOfItems(const platform::ComboBox&) {
  return static_cast<int>(internalList.size());
}

std::string ComboBoxBrick::DataSourceAndTableViewDelegate::objectValueForItem(const platform::ComboBox&, int index) {
  return item(index).displayString;
}

bool ComboBoxBrick::DataSourceAndTableViewDelegate::shouldSelectRow(const platform::ComboBox&, int row) {
  return item(row).enabled;
}

void ComboBoxBrick::DataSourceAndTableViewDelegate::willDisplayRow(const platform::ComboBox&, int row,
                                                                   platform::ComboBoxRowLook& look) {
  const Item& shown = item(row);
  // With the box gone, rows are styled at regular size.
  const ControlSize size = brick != nullptr ? brick->controlSize() : ControlSize::regular;
  // A disabled row gets the disabled colour and the next smaller size, so in a regular box it uses
  // the menu font at the small size. It returns before the special check, so a disabled special
  // item is drawn as disabled.
  if (!shown.enabled) {
    look.textColor = platform::Color::disabledControlTextColor();
    look.font = Font::menuFont(Font::systemFontSize(oneSmaller(size)));
    return;
  }
  if (shown.special) {
    // With no box there is no special colour to use, so the text colour is left empty.
    look.textColor = brick != nullptr ? std::optional(brick->specialTextColor) : std::nullopt;
  } else {
    look.textColor = platform::Color::controlTextColor();
  }
  look.font = Font::menuFont(Font::systemFontSize(size));
}

ComboBoxBrick::ComboBoxBrick(const platform::Rect& frame)
    : platform::ComboBox(frame), strongDataSourceLink(std::make_shared<DataSourceAndTableViewDelegate>()) {
  setUsesDataSource(true);
  setAction([this](platform::Control&) { internalAction(); });
  setTranslatesAutoresizingMaskIntoConstraints(false);
  setDataSource(strongDataSourceLink);
  strongDataSourceLink->brick = this;
  // Only this box's own list: another box's list is none of its business.
  setOnWillPopUp([this](platform::ComboBox&) {
    isPopupOpen = true;
    // The delegate is installed on each opening rather than in the constructor.
    // setTableViewDelegate returns early unless isPopupOpen is already true, so the flag must be
    // set first.
    setTableViewDelegate();
  });
  setOnWillDismiss([this](platform::ComboBox&) { isPopupOpen = false; });
  reloadData();
}

ComboBoxBrick::~ComboBoxBrick() { strongDataSourceLink->brick = nullptr; }

void ComboBoxBrick::textDidChange() {
  if (textChangedAction) {
    // Calling a copy keeps the closure alive even if the call replaces textChangedAction.
    const auto changed = textChangedAction;
    changed(stringValue());
  }
}

void ComboBoxBrick::internalAction() { textDidChange(); }

void ComboBoxBrick::addItem(Item item) {
  strongDataSourceLink->internalList.push_back(std::move(item));
  reloadData();
}

void ComboBoxBrick::removeAllItems() {
  strongDataSourceLink->internalList.clear();
  // Both the brick's own list and the platform box's items are cleared before the rows are shown
  // again.
  platform::ComboBox::removeAllItems();
  reloadData();
}

void ComboBoxBrick::setTableViewDelegate() {
  if (!isPopupOpen) return;
  // Skips the reload when this data source is already the delegate, so a second opening does not
  // redraw the list needlessly.
  if (listDelegate().lock() == strongDataSourceLink) return;
  setListDelegate(strongDataSourceLink);
  reloadData();
}

std::shared_ptr<Binding> ComboBoxBrickBinding::activate() {
  // A binding without a box or a variable activates as a no-op.
  if (!brick || !variable) return shared_from_this();
  // The closure holds its own copy of the variable, so it does not depend on the binding staying
  // alive.
  brick->textChangedAction = [written = *variable](const std::string& text) mutable { written.setValue(text); };
  // The weak pointer keeps the variable from holding the box alive. Being hot, the listener sets
  // the box's text at once.
  variable->addHotListener([weakBrick = std::weak_ptr<ComboBoxBrick>(brick)](const std::string& text) {
    if (auto shown = weakBrick.lock()) shown->setStringValue(text);
  });
  return shared_from_this();
}

}  // namespace pellora
