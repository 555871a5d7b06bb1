/*
 * During launch, when the application describes standard menus and has a menu item manager, puts a
 * group holding a separator and a Contact the Developer item after the Help group. The item opens
 * the description's contact address through the workspace. Nothing is added when no Help group
 * exists or the address is empty.
 */
#include "app/CommonsHuskFacade.h"

#include "app/SmartAppDelegate.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/core/Log.h"
#include "platform/ui/Workspace.h"
#include "toolkit/bricks/SmartMenuItem.h"

namespace pellora {

void CommonsHuskFacade::willFinishLaunching(SmartAppDelegate& delegate, const platform::ApplicationNotification&) {
  if (!delegate.requiredAppDescription().hasStandardMenus || delegate.menuItemManager == nullptr) return;
  const auto help = delegate.menuItemManager->group("Help");
  const std::string& address = delegate.requiredAppDescription().contactURL;
  if (help == nullptr || address.empty()) return;
  auto developerContact = std::make_shared<MenuItemGroup>(std::vector<std::shared_ptr<platform::MenuItem>>{
      platform::MenuItem::separatorItem(), createContactDeveloperMenuItem(address)});
  delegate.menuItemManager->addMenuItemGroupAfterExistingGroup(*help, developerContact, "developer contact");
}

std::shared_ptr<platform::MenuItem> CommonsHuskFacade::createContactDeveloperMenuItem(const std::string& address) {
  // The address is checked when the item is made, so one that cannot be opened stops the program
  // at launch instead of on a click; the action keeps its own copy of the address.
  if (!platform::Workspace::isOpenableURL(address)) platform::fatal("cannot create Contact the Developer... url");
  return std::make_shared<SmartMenuItem>(platform::localized("Contact the Developer", "menu item title"),
                                         [address] { platform::Workspace::shared().openURL(address); });
}

}  // namespace pellora
