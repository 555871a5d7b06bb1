#include "app/AppDelegate.h"

#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "app/AppAddresses.h"
#include "catalogue/MetadataStorage.h"
#include "filelist/OutputEngine.h"
#include "filelist/SourceListData.h"
#include "location/ChangeManager.h"
#include "location/DataModel.h"
#include "location/DirectTagWriter.h"
#include "location/ExifWriteManager.h"
#include "views/editors/GPSCoordinateComponent.h"
#include "views/editors/IPTCLocationComponent.h"
#include "location/WriteEngine.h"
#include "location/WriteOrder.h"
#include "platform/core/ActivitySignal.h"
#include "platform/core/Alert.h"
#include "platform/core/AutomationProbes.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"
#include "platform/core/UserDefaults.h"
#include "platform/map/MapViewAutomation.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/Application.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Workspace.h"
#include "readers/DataCoordinator.h"
#include "readers/ExifToolHelper.h"
#include "views/map/MapDelegate.h"
#include "platform/ui/TextLabel.h"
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

// Writes still waiting or running as the program ends are not made (an end that does not wait for
// them, as a second signal asks): none begins any more, the write script running is stopped, and
// standard error names each file whose write did not land; a file whose write was stopped under
// way may hold it (the script finishes or undoes a stopped write at its next run in that folder).
void reportUnmadeWrites() {
  if (WriteOrder::shared().unendedFiles().empty()) return;
  const WriteOrder::Unmade unmade = WriteOrder::shared().stop(ExifWriteManager::stopWriting);
  if (unmade.notWritten.empty() && unmade.perhapsWritten.empty()) return;
  platform::platformLog("Ending before these files are written; each keeps what it held:");
  for (const std::string& file : unmade.perhapsWritten) {
    platform::platformLog("Perhaps not written (its write was under way): " + file);
  }
  for (const std::string& file : unmade.notWritten) platform::platformLog("Not written: " + file);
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
  platform::AutomationProbes::remove("outputText");
  platform::AutomationProbes::remove("filesRead");
  platform::AutomationProbes::remove("statusLine");
  platform::ActionRouter::shared().setDelegateLink({});
  if (current == this) current = nullptr;
}

AppDelegate& AppDelegate::shared() {
  if (current == nullptr) platform::fatal("no application delegate");
  return *current;
}

void AppDelegate::finishInitialization() {
  appDescription = services_.description.value_or(AppDescription{
      "Pellora", appAddresses::updateFeed, appAddresses::website, appAddresses::troubleshooting,
      appAddresses::contactDeveloper, {NewsTrigger::launch, NewsTrigger::postUpdate}, true});
  commonsHuskFacade = std::make_unique<CommonsHuskFacade>();
  willFinishLaunchingCallbackList.push_back(
      [facade = commonsHuskFacade.get()](SmartAppDelegate& d, const Notification& n) { facade->willFinishLaunching(d, n); });
  softwareUpdateFacade = std::make_unique<SoftwareUpdateHuskFacade>();
  softwareUpdateFacade->finishInitialization(*this);
  // Before the window shows the menu bar.
  willFinishLaunchingCallbackList.push_back(
      [this](SmartAppDelegate&, const Notification&) { hideHelpItemsWithoutAddress(); });
  willFinishLaunchingCallbackList.push_back([this](SmartAppDelegate&, const Notification&) {
    mainWindow = MainWindow::makeMainWindow();
    mapViewDelegate = mainWindow->mainContentViewController->mapDelegate;
  });
  dataModel = std::make_shared<DataModel>();
  outputEngine = OutputEngine::make();
  addAutomationProbes();
  makeLocationEditors();
  // The extract script reads its tag list when it starts, which the engine's first scan may do:
  // the extra tags go in first.
  willFinishLaunchingCallbackList.push_back([this](SmartAppDelegate&, const Notification&) {
    for (const std::string& tag : additionalWhiteList) ExifToolHelper::sharedInstance().appendToWhiteList(tag);
  });
  willFinishLaunchingCallbackList.push_back([this](SmartAppDelegate&, const Notification&) {
    // The engine's sorted list becomes the rows of the main window's item tables.
    if (mainWindow != nullptr) outputEngine->setPreviewTableUpdater(mainWindow->mainContentViewController->previewTableUpdater());
    // A start lists its own paths only: a list stored by another program (one that is quitting,
    // or one that ended without forgetting it) is not this start's.
    forgetSources();
    // While a program that was quitting still writes, the files are listed but none is read (the
    // status line says so): every file is read as those writes left it, once its folder's killed
    // writes are recovered by the scan made again then.
    platform::Application& application = platform::Application::shared();
    if (application.isWaitingForEarlierProgram()) {
      DataCoordinator::shared().holdReadsWhileEarlierProgramWrites();
      application.afterEarlierProgramEnded([this] {
        DataCoordinator::shared().earlierProgramEnded();
        outputEngine->scheduleScan();
        platform::ActivitySignal::raise();
      });
    }
    outputEngine->startListening(dataModel);
    platform::ActivitySignal::raise();
  });
  willTerminateCallbackList.push_back([this](SmartAppDelegate&, const Notification&) { forgetSources(); });
  willTerminateCallbackList.push_back(
      [](SmartAppDelegate&, const Notification&) { reportUnmadeWrites(); });
  willFinishLaunchingCallbackList.push_back([this](SmartAppDelegate&, const Notification&) {
    const auto help = menuItemManager != nullptr ? menuItemManager->group("Help") : nullptr;
    if (help == nullptr || requiredAppDescription().troubleshootingURL.empty()) return;
    help->addItemToEnd(platform::MenuItem::separatorItem());
    help->addItemToEnd(std::make_shared<SmartMenuItem>(platform::localized("Troubleshooting…", "main menu item"),
                                                       [this] { showTroubleshooting(); }));
  });
  willTerminateCallbackList.push_back([this](SmartAppDelegate&, const Notification&) { saveInfoPaneState(); });
}

platform::TerminateReply AppDelegate::applicationShouldTerminate() {
  // A field's typed edit is written as leaving the field writes it, and waited for with the rest.
  if (mainWindow != nullptr) {
    if (auto* field = dynamic_cast<platform::TextField*>(mainWindow->window().firstResponder())) {
      field->editingSessionEnded();
    }
  }
  const std::shared_ptr<WriteEngine> engine = services_.writeEngine;
  if (!engine->hasPendingWrites() && !DirectTagWriter::hasPendingWrites()) return platform::TerminateReply::terminateNow;
  platform::platformLog("Quit: waiting for the pending writes to finish");
  // The window stays (closing it is how this quit may have begun) and tells of the writes until
  // the program ends.
  if (mainWindow != nullptr) mainWindow->window().makeKeyAndOrderFront();
  platform::ActivitySignal::raise();
  std::thread([engine] {
    engine->flushImmediately();
    engine->waitForCompletion();
    DirectTagWriter::waitForCompletion();
    platform::MainQueue::async(replyWhenNoAlertShows);
  }).detach();
  return platform::TerminateReply::terminateLater;
}

namespace {
// Paths that do not exist are named to the user in one alert and left out; the rest are added.
void addExisting(const std::vector<std::string>& paths) {
  std::vector<std::string> found;
  std::string missing;
  for (const std::string& path : paths) {
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
      found.push_back(path);
    } else {
      missing += (missing.empty() ? "" : "\n") + path;
    }
  }
  if (!missing.empty()) {
    platform::Alert alert;
    alert.messageText = platform::localized("These files and folders could not be found:", "message text");
    alert.informativeText = missing;
    alert.addButton(platform::localized("OK", "button title"));
    alert.runModal();
  }
  if (!found.empty()) SourceListData().add(found, true);
}

// The hand-overs not added yet, in the order they came (main thread). One whose alert is open holds
// the later ones back until it is answered: each is then added against the list as the ones
// before it left it, and none is lost.
std::deque<std::vector<std::string>> pendingHandOvers;
bool addingHandOvers = false;

void addPendingHandOvers() {
  if (addingHandOvers) return;
  addingHandOvers = true;
  while (!pendingHandOvers.empty()) {
    const std::vector<std::string> paths = std::move(pendingHandOvers.front());
    pendingHandOvers.pop_front();
    addExisting(paths);
  }
  addingHandOvers = false;
}
}  // namespace

void AppDelegate::openFiles(const std::vector<std::string>& paths) {
  pendingHandOvers.push_back(paths);
  platform::MainQueue::async(addPendingHandOvers);
}

// For checking the program from outside: the maps' state and places, the last rendering of the
// file list, how many files the list holds and how many of them the extract script has read
// ("2000 1998"), and the status line's text.
void AppDelegate::addAutomationProbes() {
  platform::MapAutomation::install(std::make_shared<platform::MapViewAutomation>());
  const std::weak_ptr<OutputEngine> engine = outputEngine;
  platform::AutomationProbes::add("outputText", [engine] {
    const auto strong = engine.lock();
    return strong != nullptr ? strong->currentOutputString().value_or("") : std::string();
  });
  platform::AutomationProbes::add("statusLine", [this] {
    const auto content = mainWindow != nullptr ? mainWindow->mainContentViewController : nullptr;
    return content != nullptr && content->statusLine != nullptr ? content->statusLine->stringValue() : std::string();
  });
  platform::AutomationProbes::add("filesRead", [engine] {
    const auto strong = engine.lock();
    const auto list = strong != nullptr ? strong->flatFileList() : nullptr;
    if (list == nullptr) return std::string("0 0");
    const HashedText key("GPSDataAvailable");
    std::size_t read = 0;
    for (const auto& node : list->files) {
      if (MetadataStorage::shared().getWrappedValueIfRetrieved(node->absolutePath, key, MetadataSource::exifTool)) ++read;
    }
    return std::to_string(list->files.size()) + " " + std::to_string(read);
  });
}

void AppDelegate::makeLocationEditors() {
  const auto model = [this] { return dataModel; };
  const std::string placeholder = platform::localized("nothing selected", "placeholder");
  gpsCoordinateComponent =
      std::make_shared<GPSCoordinateComponent>(platform::localized("GPS Location:", "label"), placeholder, model);
  auto iptc = [&](const char* example, const char* label, const char* key, const char* proposedKey) {
    return std::make_shared<IPTCLocationComponent>(example, placeholder, platform::localized(label, "label"), key,
                                                   proposedKey, model);
  };
  sublocationComponent = iptc("Arc de Triomphe", "Sub-Location:", "Sub-location", "computedSublocation");
  cityComponent = iptc("Paris", "City:", "City", "computedCity");
  regionComponent = iptc("\u00CEle de France", "Province:", "Province-State", "GeolocationRegion");
  countryComponent = iptc("France", "Country:", "Country", "GeolocationCountry");

  ChangeManager::Context context;
  context.model = model;
  context.currentInterfaceCoordinates = [this] {
    return std::pair{gpsCoordinateComponent->currentLatitudeInInterface->value(),
                     gpsCoordinateComponent->currentLongitudeInInterface->value()};
  };
  context.setInterfaceCoordinates = [this](const std::string& latitude, const std::string& longitude) {
    gpsCoordinateComponent->setInterfaceCoordinates(latitude, longitude);
  };
  context.setInterfaceValue = [this](ChangeManager::LocationField field, const std::string& value) {
    using Field = ChangeManager::LocationField;
    const auto& editor = field == Field::subLocation ? sublocationComponent
                         : field == Field::city      ? cityComponent
                         : field == Field::region    ? regionComponent
                                                     : countryComponent;
    editor->currentValueInInterface->setValue(value);
  };
  context.engine = services_.writeEngine;
  ChangeManager::install(std::move(context));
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

// The actions the main window's content carries out; none before the window exists.
void AppDelegate::performWindowContentAction(const std::string& selector) {
  const auto content = mainWindow != nullptr ? mainWindow->mainContentViewController : nullptr;
  if (content == nullptr) return;
  if (selector == "open:") {
    content->addSource();
  } else if (selector == "toggleInfoPane:") {
    content->toggleInfoPane();
  } else {
    content->selectItem(selector == "nextItemOrGroup:");
  }
}

void AppDelegate::showTroubleshooting() {
  const std::string& address = requiredAppDescription().troubleshootingURL;
  if (!address.empty()) platform::Workspace::shared().openURL(address);
}

// Help's items open the addresses the build names; without one an item is not shown (the menu
// hides the separators left at its ends), and without any the Help menu goes.
void AppDelegate::hideHelpItemsWithoutAddress() {
  const auto help = menuItemManager != nullptr ? menuItemManager->group("Help") : nullptr;
  if (help == nullptr || help->items.empty()) return;
  const AppDescription& description = requiredAppDescription();
  // (The help item stays in the menu, hidden, as the place the other items are added after.)
  if (description.websiteURL.empty()) help->items.front()->setHidden(true);
  if (!description.websiteURL.empty() || !description.troubleshootingURL.empty() || !description.contactURL.empty()) return;
  const auto& mainMenu = platform::Application::shared().mainMenu();
  if (mainMenu == nullptr) return;
  for (const auto& top : mainMenu->items()) {
    if (top->submenu().get() == help->items.front()->menu()) top->setHidden(true);
  }
}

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
  about.iconName = "Logo";
  about.informativeText = platform::filledIn(platform::localized("Version %@", "about panel text"), appAddresses::version);
  about.runModal();
}
}  // namespace

bool AppDelegate::respondsToAction(const std::string& selector) const {
  static const std::set<std::string> own{"reload:",    "showTroubleshooting:", "terminate:", "orderFrontStandardAboutPanel:",
                                         "showHelp:",  "open:",                "toggleInfoPane:",
                                         "nextItemOrGroup:", "previousItemOrGroup:",
                                         "arrangeInFront:"};
  return own.contains(selector) || stepperActions().contains(selector) || previewModeActions().contains(selector);
}

// The Go menu marks the current step mode.
bool AppDelegate::isActionChosen(const std::string& selector) const {
  const auto stepper = stepperActions().find(selector);
  return stepper != stepperActions().end() && dataModel->stepperMode->value() == stepper->second;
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
  } else if (selector == "arrangeInFront:") {
    platform::Application::shared().arrangeInFront();
  } else if (selector == "orderFrontStandardAboutPanel:") {
    showAboutPanel();
  } else if (selector == "open:" || selector == "toggleInfoPane:" || selector == "nextItemOrGroup:" ||
             selector == "previousItemOrGroup:") {
    performWindowContentAction(selector);
  } else if (selector == "showHelp:" && !requiredAppDescription().websiteURL.empty()) {
    platform::Workspace::shared().openURL(requiredAppDescription().websiteURL);
  }
}

}  // namespace pellora
