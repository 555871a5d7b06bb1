/*
 * Connects the application to the platform's software updater. It first registers the default
 * feed, check interval and automatic-check settings. When launching begins, it becomes the
 * updater's delegate, adds a separator and a check-now item after the Preferences group, and
 * records a coming relaunch or power-off in a shared flag.
 */
#include "app/SoftwareUpdateHuskFacade.h"

#include "app/SmartAppDelegate.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Workspace.h"

namespace pellora {

SoftwareUpdateHuskFacade::~SoftwareUpdateHuskFacade() { platform::SoftwareUpdater::delegateGone(this); }

void SoftwareUpdateHuskFacade::finishInitialization(SmartAppDelegate& owner) {
  using platform::SoftwareUpdater;
  platform::UserDefaults& defaults = platform::UserDefaults::standard();
  // Registered defaults apply only where no value of its own is stored; the feed URL needs the app
  // description to be set already.
  defaults.registerDefaults({{SoftwareUpdater::feedURLKey, owner.requiredAppDescription().updateFeedURL},
                             {SoftwareUpdater::checkIntervalKey, checkInterval},
                             {SoftwareUpdater::automaticallyChecksKey, true}});
  defaults.synchronize();
  // The launch work needs the owner's menu groups, which exist only once launching begins, so it
  // is queued as a callback; this object must outlive the owner's callbacks.
  owner.willFinishLaunchingCallbackList.push_back(
      [this](SmartAppDelegate& d, const platform::ApplicationNotification& n) { willFinishLaunching(d, n); });
}

void SoftwareUpdateHuskFacade::willFinishLaunching(SmartAppDelegate& owner, const platform::ApplicationNotification&) {
  delegate = &owner;
  platform::SoftwareUpdater* updater = platform::SoftwareUpdater::shared();
  // Without an updater nothing is hooked up, not even the menu item or the power-off observer.
  if (updater == nullptr) return;
  updater->setDelegate(this);
  if (owner.requiredAppDescription().hasStandardMenus && owner.menuItemManager != nullptr) {
    if (const auto preferences = owner.menuItemManager->group("Preferences")) {
      auto updateNow = std::make_shared<MenuItemGroup>(
          std::vector<std::shared_ptr<platform::MenuItem>>{platform::MenuItem::separatorItem(), createNewCheckNowMenuItem()});
      owner.menuItemManager->addMenuItemGroupAfterExistingGroup(*preferences, updateNow, "update now");
    }
  }
  // The observer captures the flag itself, not this object.
  platform::Workspace::shared().addWillPowerOffObserver([flag = aboutToRelaunch] { *flag = true; });
}

std::shared_ptr<platform::MenuItem> SoftwareUpdateHuskFacade::createNewCheckNowMenuItem() {
  auto item = std::make_shared<platform::MenuItem>(platform::localized("Check for Update…", "menu item title"),
                                                   [this](platform::MenuItem&) { checkForUpdate(); });
  return item;
}

void SoftwareUpdateHuskFacade::checkForUpdate() {
  if (platform::SoftwareUpdater* updater = platform::SoftwareUpdater::shared()) updater->checkForUpdates();
}

std::vector<std::pair<std::string, std::string>> SoftwareUpdateHuskFacade::feedParametersForUpdater(platform::SoftwareUpdater&) {
  return {};
}

void SoftwareUpdateHuskFacade::updaterWillRelaunchApplication(platform::SoftwareUpdater&) { *aboutToRelaunch = true; }

void SoftwareUpdateHuskFacade::updaterWillInstallUpdate(platform::SoftwareUpdater&) {
  if (updaterWillInstallUpdateFunc) updaterWillInstallUpdateFunc();
}

}  // namespace pellora
