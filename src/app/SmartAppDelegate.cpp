/*
 * Forwards each application event to its callback list. When launching begins, it first builds the
 * menu groups from the main menu, so that the will-finish-launching callbacks can place items in
 * them.
 */
#include "app/SmartAppDelegate.h"

#include "platform/core/Log.h"
#include "platform/ui/Application.h"

namespace pellora {

void SmartAppDelegate::run(const CallbackList& list, const platform::ApplicationNotification& notification) {
  // The list is copied before it runs, so a callback that appends to any list is not run in this
  // pass and cannot invalidate the loop.
  const CallbackList callbacks = list;
  for (const Callback& callback : callbacks) callback(*this, notification);
}

void SmartAppDelegate::applicationWillFinishLaunching(const platform::ApplicationNotification& notification) {
  menuItemManager = std::make_unique<MenuItemManager>(platform::Application::shared().mainMenu());
  run(willFinishLaunchingCallbackList, notification);
}

void SmartAppDelegate::applicationDidFinishLaunching(const platform::ApplicationNotification& notification) {
  run(didFinishLaunchingCallbackList, notification);
}

void SmartAppDelegate::applicationWillBecomeActive(const platform::ApplicationNotification& notification) {
  run(willBecomeActiveCallbackList, notification);
}

void SmartAppDelegate::applicationDidBecomeActive(const platform::ApplicationNotification& notification) {
  run(didBecomeActiveCallbackList, notification);
}

void SmartAppDelegate::applicationWillResignActive(const platform::ApplicationNotification& notification) {
  run(willResignActiveCallbackList, notification);
}

void SmartAppDelegate::applicationDidResignActive(const platform::ApplicationNotification& notification) {
  run(didResignActiveCallbackList, notification);
}

void SmartAppDelegate::applicationWillTerminate(const platform::ApplicationNotification& notification) {
  run(willTerminateCallbackList, notification);
}

const AppDescription& SmartAppDelegate::requiredAppDescription() const {
  // A missing description is reported through platform::fatal before the dereference below.
  if (!appDescription) platform::fatal("the application description is not set");
  return *appDescription;
}

}  // namespace pellora
