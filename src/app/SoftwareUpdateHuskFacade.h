#pragma once
// The application's only contact with its updater: registers the updater's settings (the feed
// address, a daily check, automatic checks on), adds "Check for Update…" after the Preferences
// group and answers the updater's announcements. With no updater it adds nothing.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/SoftwareUpdater.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Menu.h"

namespace pellora {

class SmartAppDelegate;

class SoftwareUpdateHuskFacade : public platform::SoftwareUpdaterDelegate {
 public:
  static constexpr double checkInterval = 86400;

  SoftwareUpdateHuskFacade() = default;
  ~SoftwareUpdateHuskFacade() override;
  SoftwareUpdateHuskFacade(const SoftwareUpdateHuskFacade&) = delete;
  SoftwareUpdateHuskFacade& operator=(const SoftwareUpdateHuskFacade&) = delete;

  std::function<void()> updaterWillInstallUpdateFunc;
  SmartAppDelegate* delegate = nullptr;
  // Set when the updater announces a relaunch or the session ends; any thread. Shared with the
  // session observer, which outlives the facade.
  const std::shared_ptr<std::atomic<bool>> aboutToRelaunch = std::make_shared<std::atomic<bool>>(false);

  // During the delegate's construction: registers the settings and the will-finish-launching callback.
  void finishInitialization(SmartAppDelegate& delegate);
  void willFinishLaunching(SmartAppDelegate& delegate, const platform::ApplicationNotification& notification);
  std::shared_ptr<platform::MenuItem> createNewCheckNowMenuItem();
  void checkForUpdate();

  // The updater's delegate.
  std::vector<std::pair<std::string, std::string>> feedParametersForUpdater(platform::SoftwareUpdater& updater) override;
  void updaterWillRelaunchApplication(platform::SoftwareUpdater& updater) override;
  void updaterWillInstallUpdate(platform::SoftwareUpdater& updater) override;
};

}  // namespace pellora
