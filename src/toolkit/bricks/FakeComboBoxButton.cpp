/*
 * Builds the fake combo box: a disclosure push button whose action pops up its menu. Each menu
 * item either runs its own action or passes its title to menuItemFunc. The string binding sets
 * menuItemFunc to write that title into the variable. The directive makes the brick and its
 * binding together, and unbinding has nothing to undo.
 */
#include "toolkit/bricks/FakeComboBoxButton.h"

#include "platform/core/Log.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/Window.h"

namespace pellora {

using platform::ControlSize;
using platform::Font;

namespace {
// Shared by every fake combo box, made on first use.
const Font& proposalFont(ControlSize size) {
  // These are static locals, so each size's font is made on the first call and then kept.
  static const Font regular = Font::systemFont(Font::systemFontSize());
  static const Font small = Font::systemFont(Font::systemFontSize(ControlSize::small));
  static const Font mini = Font::systemFont(Font::systemFontSize(ControlSize::mini));
  // Any size other than mini or small gets the regular font.
  return size == ControlSize::mini ? mini : size == ControlSize::small ? small : regular;
}
}  // namespace

FakeComboBoxButtonBrick::FakeComboBoxButtonBrick() : PushButtonBrick(platform::Rect()) {
  setAction([this](platform::Control&) { showMenu(); });
  setMenu(std::make_shared<platform::Menu>());
  setTitle("");
  setBezelStyle(platform::BezelStyle::pushDisclosure);
}

void FakeComboBoxButtonBrick::showMenu() {
  // Without a window or a menu nothing pops up, and menuWillShow is not called either.
  if (window() == nullptr || menu() == nullptr) return;
  if (menuWillShow) menuWillShow();
  platform::Menu::popUp(menu(), nullptr, bounds().origin, *this);
}

std::shared_ptr<SmartMenuItem> FakeComboBoxButtonBrick::addItem(const std::string& title,
                                                                std::function<void()> customAction) {
  const Font& font = proposalFont(controlSize());
  auto item = std::make_shared<SmartMenuItem>(title, [] {});
  if (controlSize() == ControlSize::small || controlSize() == ControlSize::mini) {
    item->setAttributedTitle(platform::AttributedString(title, font));
  }
  if (customAction) {
    item->actionFunc = std::move(customAction);
  } else {
    // The button and the item are both held weakly, so this closure, which the item itself holds,
    // keeps neither of them alive.
    item->actionFunc = [button = weak_from_this(), title, shown = std::weak_ptr<SmartMenuItem>(item)] {
      auto owner = std::static_pointer_cast<FakeComboBoxButtonBrick>(button.lock());
      auto chosen = shown.lock();
      if (owner == nullptr || chosen == nullptr || !owner->menuItemFunc) return;
      // A copy of menuItemFunc is called, so the call still completes if the handler replaces
      // menuItemFunc.
      const auto handOn = owner->menuItemFunc;
      handOn(title, *chosen);
    };
  }
  if (menu() != nullptr) menu()->addItem(item);
  return item;
}

std::shared_ptr<Binding> FakeComboBoxButtonBrickStringBinding::activate() {
  if (!brick || !variable) return shared_from_this();
  // The lambda holds its own copy of the variable object, made now. With no brick or no variable,
  // menuItemFunc is left as it was.
  brick->menuItemFunc = [written = *variable](const std::string& title, platform::MenuItem&) mutable {
    written.setValue(title);
  };
  return shared_from_this();
}

namespace BuildDirectivesNamespace {

BuiltView FakeComboBoxButton::buildLeaf() {
  platform::debugLog("PopupButton buildLeaf");
  auto button = std::make_shared<FakeComboBoxButtonBrick>();
  return {std::make_shared<FakeComboBoxButtonBrickStringBinding>(button, variable), button};
}

}  // namespace BuildDirectivesNamespace
}  // namespace pellora
