/*
 * Builds the pop-up, pull-down and segmented bricks and passes their platform events on to
 * closures. Each brick registers a closure with its own control when it is constructed: the menu
 * buttons hook their menu's will-open event, and the segmented control hooks its action. Before a
 * menu opens, the press closure runs first and the items' update closures run after it, so an
 * update can see whatever the press closure set.
 */
#include "toolkit/bricks/PopUpBricks.h"

#include "platform/ui/Font.h"
#include "toolkit/bricks/SmartMenuItem.h"

namespace pellora {

using platform::ControlSize;
using platform::Font;

namespace {
// Runs the item's update closure when it is a smart item with one.
void updateItem(platform::MenuItem& item) {
  // Plain menu items fail the cast and are skipped, as are smart items that have no update
  // closure.
  auto* smart = dynamic_cast<SmartMenuItem*>(&item);
  if (smart == nullptr || !smart->updateBeforeDisplayFunc) return;
  // The copy keeps the closure alive while it runs, even if it replaces its own closure on the
  // item.
  const auto update = smart->updateBeforeDisplayFunc;
  update(*smart);
}

void runPressFunction(const std::function<void()>& press) {
  if (!press) return;
  const auto running = press;
  running();
}

void sizeWithMenuFont(platform::Control& control, ControlSize size) {
  control.setControlSize(size);
  control.setFont(Font::menuFont(Font::systemFontSize(size)));
}
}  // namespace

PopUpButtonBrick::PopUpButtonBrick(const platform::Rect& frame, bool pullsDown) : platform::PopUpButton(frame, pullsDown) {
  setTranslatesAutoresizingMaskIntoConstraints(false);
  // From now on, menuWillOpen runs every time this menu is about to be shown.
  menu()->setWillOpen([this](platform::Menu& opening) { menuWillOpen(opening); });
  // The items' update closures decide whether they are enabled.
  menu()->setAutoenablesItems(false);
}

// Empty frame in pop-up (not pull-down) mode. Because autoresizing translation is switched off,
// the size comes from constraints.
PopUpButtonBrick::PopUpButtonBrick() : PopUpButtonBrick(platform::Rect(), false) {}

void PopUpButtonBrick::menuWillOpen(platform::Menu& menu) {
  runPressFunction(buttonPressFunction);
  // An update closure may change the menu: walk a copy.
  const auto items = menu.items();
  for (const auto& item : items) updateItem(*item);
}

void PopUpButtonBrick::small() { sizeWithMenuFont(*this, ControlSize::small); }
void PopUpButtonBrick::mini() { sizeWithMenuFont(*this, ControlSize::mini); }

// Unlike the pop-up, this does not switch off item autoenabling.
PullDownButtonBrick::PullDownButtonBrick(const platform::Rect& frame, bool pullsDown)
    : platform::PopUpButton(frame, pullsDown) {
  setTranslatesAutoresizingMaskIntoConstraints(false);
  menu()->setWillOpen([this](platform::Menu& opening) { menuWillOpen(opening); });
}

void PullDownButtonBrick::menuWillOpen(platform::Menu& menu) {
  runPressFunction(buttonPressFunction);
  const auto items = menu.items();
  for (const auto& item : items) {
    updateItem(*item);
    // A menu with two submenus runs the press closure three times, once for each menu, and its
    // update closures once per item.
    if (const auto submenu = item->submenu()) menuWillOpen(*submenu);
  }
}

SegmentedControlBrick::SegmentedControlBrick(const platform::Rect& frame) : platform::SegmentedControl(frame) {
  setTranslatesAutoresizingMaskIntoConstraints(false);
  setSegmentStyle(platform::SegmentStyle::capsule);
  setAction([this](platform::Control&) { selectionChangedCallBack(); });
}

void SegmentedControlBrick::selectionChangedCallBack() {
  if (selectionChangedFunction) {
    const auto changed = selectionChangedFunction;
    // Passes the index of the selected segment; the segmented binding turns that index into a
    // case.
    changed(selectedSegment());
  }
}

}  // namespace pellora
