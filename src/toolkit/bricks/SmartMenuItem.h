#pragma once
// A menu item that runs a closure when chosen and can bring itself up to date through a second
// closure just before its menu opens (the owning pop-up or pull-down calls it). Its target is
// itself: choosing it runs buttonPressed, and a menu that enables its items asks validateMenuItem.
#include <functional>
#include <string>

#include "platform/ui/Menu.h"

namespace pellora {

class SmartMenuItem : public platform::MenuItem {
 public:
  SmartMenuItem(std::string title, std::function<void()> action,
                std::function<void(SmartMenuItem&)> updateAction = {});

  std::function<void()> actionFunc = [] {};
  std::function<void(SmartMenuItem&)> updateBeforeDisplayFunc;
  std::function<bool(SmartMenuItem&)> traditionalValidateFunc;

  void buttonPressed();
  bool validateMenuItem();
};

}  // namespace pellora
