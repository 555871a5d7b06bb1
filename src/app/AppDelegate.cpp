#include "app/AppDelegate.h"

#include <map>
#include <set>
#include <thread>

#include "app/AppAddresses.h"
#include "catalogue/MetadataStorage.h"
#include "filelist/OutputEngine.h"
#include "filelist/SourceListData.h"
#include "location/ChangeManager.h"
#include "location/DataModel.h"
#include "location/WriteEngine.h"
#include "platform/core/Alert.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Workspace.h"
#include "readers/ExifToolHelper.h"
#include "readers/MapMarkerSink.h"
#include "toolkit/bricks/SmartMenuItem.h"

namespace pellora {

namespace {
AppDelegate* current = nullptr;

// The deferred quit's reply; never while an alert (the write failures') is open, which would end
// the program under it.
void replyWhenNoAlertShows() {
  if (platform::Alert::isShowingModal()) {
    platform::MainQueue::asyncAfter(0.05, replyWhenNoAlertShows);
    return;
  }
  platform::Application::shared().replyToApplicationShouldTerminate(true);
}

using Notification = platform::ApplicationNotification;
}  // namespace

AppDelegate::AppDelegate(Services services)
    : macOSVersion(std::make_unique<MacOSVersion>(services.appearanceDelay)), services_(std::move(services)) {
  if (services_.writeEngine == nullptr) services_.writeEngine = WriteEngine::shared();
  current = this;
  platform::ActionRouter::shared().setDelegateLink([this]() -> platform::ActionResponder* { return this; });
  finishInitialization();
}

AppDelegate::~AppDelegate() {
  platform::ActionRouter::shared().setDelegateLink({});
  if (current == this) current = nullptr;
}

AppDelegate& AppDelegate::shared() {
  if (current == nullptr) platform::fatal("no application delegate");
  return *current;
}

void AppDelegate::finishInitialization() {
  appDescription = AppDescription{"Pellora", appAddresses::updateFeed, appAddresses::website,
                                  {NewsTrigger::launch, NewsTrigger::postUpdate}, true};
  commonsHuskFacade = std::make_unique<CommonsHuskFacade>();
  willFinishLaunchingCallbackList.push_back(
      [facade = commonsHuskFacade.get()](SmartAppDelegate& d, const Notification& n) { facade->willFinishLaunching(d, n); });
  softwareUpdateFacade = std::make_unique<SoftwareUpdateHuskFacade>();
  softwareUpdateFacade->finishInitialization(*this);
  willFinishLaunchingCallbackList.push_back([this](SmartAppDelegate&, const Notification&) {
    mainWindow = MainWindow::makeMainWindow();
  });
  dataModel = std::make_shared<DataModel>();
  outputEngine = OutputEngine::make();
  ChangeManager::install(ChangeManager::Context{[this] { return dataModel; }, {}, {}, {}, services_.writeEngine});
  // The extract script reads its tag list when it starts, which the engine's first scan may do:
  // the extra tags go in first.
  willFinishLaunchingCallbackList.push_back([this](SmartAppDelegate&, const Notification&) {
    for (const std::string& tag : additionalWhiteList) ExifToolHelper::sharedInstance().appendToWhiteList(tag);
  });
  willFinishLaunchingCallbackList.push_back([this](SmartAppDelegate&, const Notification&) {
    // Until the item tables exist, the engine's list is kept here.
    outputEngine->setPreviewTableUpdater([this](const std::shared_ptr<const FlatFileList>& list) { shownFileList_ = list; });
    outputEngine->startListening(dataModel);
  });
  willTerminateCallbackList.push_back([this](SmartAppDelegate&, const Notification&) { forgetSources(); });
  willFinishLaunchingCallbackList.push_back([this](SmartAppDelegate&, const Notification&) {
    const auto help = menuItemManager != nullptr ? menuItemManager->group("Help") : nullptr;
    if (help == nullptr) return;
    help->addItemToEnd(platform::MenuItem::separatorItem());
    help->addItemToEnd(std::make_shared<SmartMenuItem>(platform::localized("Troubleshooting…", "main menu item"),
                                                       [this] { showTroubleshooting(); }));
  });
  willTerminateCallbackList.push_back([this](SmartAppDelegate&, const Notification&) { saveInfoPaneState(); });
}

platform::TerminateReply AppDelegate::applicationShouldTerminate() {
  const std::shared_ptr<WriteEngine> engine = services_.writeEngine;
  if (!engine->hasPendingWrites()) return platform::TerminateReply::terminateNow;
  platform::printLine("Quit: waiting for the pending writes to finish");
  std::thread([engine] {
    engine->flushImmediately();
    engine->waitForCompletion();
    platform::MainQueue::async(replyWhenNoAlertShows);
  }).detach();
  return platform::TerminateReply::terminateLater;
}

void AppDelegate::openFiles(const std::vector<std::string>& paths) {
  platform::MainQueue::async([paths] { SourceListData().add(paths, true); });
}

void AppDelegate::forgetSources() { platform::UserDefaults::standard().remove(SourceListData::storageKey); }

void AppDelegate::saveInfoPaneState() {
  const auto state = mainWindow != nullptr ? mainWindow->infoPaneState() : std::nullopt;
  if (!state) return;
  dataModel->infoPaneIsCollapsed->setValue(state->collapsed);
  if (!state->collapsed) dataModel->infoPaneHeight->setValue(std::max(state->height, 200.0));
}

void AppDelegate::reload() {
  SourceListData sources;
  const std::vector<std::string> previous = sources.value();
  MetadataStorage::shared().clear();
  platform::UserDefaults::standard().set(SourceListData::storageKey, platform::DefaultsValue::List{});
  sources.add(previous, true);
}

void AppDelegate::showTroubleshooting() { platform::Workspace::shared().openURL(appAddresses::troubleshooting); }

namespace {
const std::map<std::string, StepperMode>& stepperActions() {
  static const std::map<std::string, StepperMode> table{{"filterInactive:", StepperMode::inactive},
                                                        {"filterBySublocation:", StepperMode::sublocation},
                                                        {"filterByProvince:", StepperMode::province},
                                                        {"filterByCountry:", StepperMode::country},
                                                        {"filterByCity:", StepperMode::city}};
  return table;
}

const std::map<std::string, std::int64_t>& previewModeActions() {
  static const std::map<std::string, std::int64_t> table{{"showFileTabWithSender:", 0}, {"showTextOutputTabWithSender:", 1}};
  return table;
}

void showAboutPanel() {
  platform::Alert about;
  about.style = platform::AlertStyle::informational;
  about.messageText = "Pellora";
  about.informativeText = platform::filledIn(platform::localized("Version %@", "about panel text"), appAddresses::version);
  about.runModal();
}
}  // namespace

bool AppDelegate::respondsToAction(const std::string& selector) const {
  static const std::set<std::string> own{"reload:", "showTroubleshooting:", "terminate:", "orderFrontStandardAboutPanel:",
                                         "showHelp:"};
  return own.contains(selector) || stepperActions().contains(selector) || previewModeActions().contains(selector);
}

void AppDelegate::performAction(const std::string& selector) {
  if (const auto stepper = stepperActions().find(selector); stepper != stepperActions().end()) {
    dataModel->stepperMode->setValue(stepper->second);
  } else if (const auto tab = previewModeActions().find(selector); tab != previewModeActions().end()) {
    dataModel->previewMode->setValue(tab->second);
  } else if (selector == "reload:") {
    reload();
  } else if (selector == "showTroubleshooting:") {
    showTroubleshooting();
  } else if (selector == "terminate:") {
    platform::Application::shared().terminate();
  } else if (selector == "orderFrontStandardAboutPanel:") {
    showAboutPanel();
  } else if (selector == "showHelp:") {
    platform::Workspace::shared().openURL(requiredAppDescription().websiteURL);
  }
}

}  // namespace pellora
