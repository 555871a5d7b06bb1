#pragma once
// Adds the "Contact the Developer" item, after a separator, below the Help menu's items.
#include <memory>
#include <string>

#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Menu.h"

namespace pellora {

class SmartAppDelegate;

class CommonsHuskFacade {
 public:
  // The will-finish-launching callback: does nothing without standard menus, a "Help" group or
  // the contact page's address.
  void willFinishLaunching(SmartAppDelegate& delegate, const platform::ApplicationNotification& notification);
  // Opens the contact page; an address that is no URL stops the program.
  std::shared_ptr<platform::MenuItem> createContactDeveloperMenuItem(const std::string& address);
};

}  // namespace pellora
