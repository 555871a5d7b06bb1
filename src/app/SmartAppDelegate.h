#pragma once
// A reusable application delegate: answers each of the seven application events by running an
// ordered list of callbacks, holds the menu groups (made when the application will finish
// launching, before the callbacks run) and the application's description. Callbacks are only
// ever appended; a list runs as it was when its event arrived.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/AppDescription.h"
#include "app/MenuItemManager.h"
#include "platform/ui/ApplicationDelegate.h"

namespace pellora {

class SmartAppDelegate : public platform::ApplicationDelegate {
 public:
  using Callback = std::function<void(SmartAppDelegate& delegate, const platform::ApplicationNotification& notification)>;
  using CallbackList = std::vector<Callback>;

  SmartAppDelegate() = default;
  SmartAppDelegate(const SmartAppDelegate&) = delete;
  SmartAppDelegate& operator=(const SmartAppDelegate&) = delete;

  std::unique_ptr<MenuItemManager> menuItemManager;
  std::optional<AppDescription> appDescription;
  CallbackList willFinishLaunchingCallbackList;
  CallbackList didFinishLaunchingCallbackList;
  CallbackList willBecomeActiveCallbackList;
  CallbackList didBecomeActiveCallbackList;
  CallbackList willResignActiveCallbackList;
  CallbackList didResignActiveCallbackList;
  CallbackList willTerminateCallbackList;

  // Called once at the end of the subclass's construction.
  virtual void finishInitialization() {}

  void applicationWillFinishLaunching(const platform::ApplicationNotification& notification) override;
  void applicationDidFinishLaunching(const platform::ApplicationNotification& notification) override;
  void applicationWillBecomeActive(const platform::ApplicationNotification& notification) override;
  void applicationDidBecomeActive(const platform::ApplicationNotification& notification) override;
  void applicationWillResignActive(const platform::ApplicationNotification& notification) override;
  void applicationDidResignActive(const platform::ApplicationNotification& notification) override;
  void applicationWillTerminate(const platform::ApplicationNotification& notification) override;

  // The description, which must be set by now (a programming error otherwise).
  const AppDescription& requiredAppDescription() const;

 private:
  void run(const CallbackList& list, const platform::ApplicationNotification& notification);
};

}  // namespace pellora
