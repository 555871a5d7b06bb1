/*
 * Builds a section header item by styling its title in the size's menu font and disabling it
 * twice. The flag covers menus that leave enabling alone, and a validator that always answers
 * false covers the rest.
 */
#include "toolkit/bricks/SectionHeaderMenuItem.h"

#include "platform/ui/Font.h"

namespace pellora {

SectionHeaderMenuItem::SectionHeaderMenuItem(const std::string& title, platform::ControlSize size)
    : platform::MenuItem(title) {
  using platform::Font;
  setAttributedTitle(platform::AttributedString(title, Font::menuFont(Font::systemFontSize(size)),
                                                platform::Color::disabledControlTextColor()));
  setEnabled(false);
  // Stays disabled in menus that enable their items themselves.
  setValidation([](platform::MenuItem&) { return false; });
}

}  // namespace pellora
