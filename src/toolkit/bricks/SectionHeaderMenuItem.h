#pragma once
// A disabled menu item that heads a group of items: its title in the menu font of a control size,
// in the disabled text colour.
#include <string>

#include "platform/ui/ControlSize.h"
#include "platform/ui/Menu.h"

namespace pellora {

class SectionHeaderMenuItem : public platform::MenuItem {
 public:
  SectionHeaderMenuItem(const std::string& title, platform::ControlSize size);
  bool isSectionHeader() const override { return true; }
};

}  // namespace pellora
