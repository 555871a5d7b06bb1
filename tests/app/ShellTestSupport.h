/*
 * Gives each shell test a launched application whose side effects are recorded rather than carried
 * out. SetUp installs a pumped main executor and the recording application, desktop and alert
 * backends before anything launches. It also points the update feed at a reader that answers with
 * no items, so update checks stay local. A test then calls launch, or startLaunching when it wants
 * to pump the main queue itself; both load the menu description, set a LoggingAppDelegate and
 * finish launching. TearDown destroys the delegate, resets and unhooks the application, drains the
 * main queue and waits for the data coordinator's queue.
 */
#pragma once
// What the shell's tests share: an application backend that records instead of ending a loop, an
// application delegate that logs its events, and a launched application over the real main menu
// description, a pumped main queue and a recording desktop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "platform/core/Alert.h"
#include "platform/core/PumpedMainExecutor.h"
#include "platform/core/Resources.h"
#include "platform/core/SoftwareUpdater.h"
#include "platform/core/UserDefaults.h"
#include "platform/core/MainQueue.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainMenuLoader.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Workspace.h"
#include "readers/DataCoordinator.h"

namespace pellora::testing {

// Counts exit requests and menu showings instead of acting on them, so a test can check that
// either was asked for without the process leaving its loop.
class RecordingApplicationBackend : public platform::ApplicationBackend {
 public:
  void exitEventLoop(int) override { ++exits; }
  void showMainMenu(platform::Window&, const std::shared_ptr<platform::Menu>&) override { ++menusShown; }
  int exits = 0;
  int menusShown = 0;
};

// Logs each application event in delivery order. Launching, termination and openFiles are then
// passed on to AppDelegate so its real behaviour runs, while the activation events are only
// logged.
class LoggingAppDelegate : public AppDelegate {
 public:
  using AppDelegate::AppDelegate;
  std::vector<std::string> log;

  void applicationWillFinishLaunching(const platform::ApplicationNotification& n) override {
    // The entry is made before forwarding, so anything the base call triggers in turn is logged
    // after it.
    log.push_back("willFinishLaunching");
    AppDelegate::applicationWillFinishLaunching(n);
  }
  void applicationDidFinishLaunching(const platform::ApplicationNotification& n) override {
    log.push_back("didFinishLaunching");
    AppDelegate::applicationDidFinishLaunching(n);
  }
  void applicationWillBecomeActive(const platform::ApplicationNotification&) override { log.push_back("willBecomeActive"); }
  void applicationDidBecomeActive(const platform::ApplicationNotification&) override { log.push_back("didBecomeActive"); }
  void applicationWillResignActive(const platform::ApplicationNotification&) override { log.push_back("willResignActive"); }
  void applicationDidResignActive(const platform::ApplicationNotification&) override { log.push_back("didResignActive"); }
  void applicationWillTerminate(const platform::ApplicationNotification& n) override {
    log.push_back("willTerminate");
    AppDelegate::applicationWillTerminate(n);
  }
  void openFiles(const std::vector<std::string>& paths) override {
    log.push_back("openFiles");
    AppDelegate::openFiles(paths);
  }
};

// Answers every feed read with no items.
class SilentFeedReader : public platform::UpdateFeedReader {
 public:
  // Calls done at once, before read returns, with an empty item list and a default-constructed
  // second argument.
  void read(const std::string&, const std::vector<std::pair<std::string, std::string>>&, Done done) override {
    done(std::vector<platform::UpdateFeedItem>{}, {});
  }
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed first, so whatever later steps post to the main queue waits for this fixture to
    // pump it.
    main = platform::PumpedMainExecutor::install();
    // Resetting the shared application clears state a previous test left behind.
    platform::Application::shared().reset();
    platform::Application::installBackend(backend);
    platform::Workspace::installBackend(desktop);
    platform::Alert::installPresenter(alerts);
    // A feed address naming no file, together with the silent reader, keeps update checks local
    // and empty.
    platform::UserDefaults::standard().set(platform::SoftwareUpdater::feedURLKey, "file:///nonexistent/feed.xml");
    platform::SoftwareUpdater::installFeedReader(std::make_shared<SilentFeedReader>());
  }
  void TearDown() override {
    // The delegate goes first; the application only ever received its raw pointer through
    // setDelegate.
    delegate.reset();
    platform::Application::shared().reset();
    platform::Application::installBackend(nullptr);
    platform::Alert::installPresenter(nullptr);
    // Drained after the backends are removed, so work still queued runs now rather than during the
    // next test.
    main->drain();
    // Blocks until every queued read has finished, so none outlives the fixture.
    DataCoordinator::shared().queue().waitUntilAllOperationsAreFinished();
  }

  // Makes the delegate and the main menu and sends the launch events with these files.
  void launch(std::vector<std::string> files = {}, AppDelegate::Services services = {}) {
    startLaunching(std::move(files), std::move(services));
    // Runs everything the launch posted before launch returns.
    main->drain();
  }
  // As launch, but what the launch posts on the main queue waits for the test to pump it.
  void startLaunching(std::vector<std::string> files = {}, AppDelegate::Services services = {}) {
    std::string message;
    // The menu is built from the MainMenu.json resource through the shared action router; on
    // failure, message holds the loader's reason.
    auto menu = platform::MainMenuLoader::loadFile(platform::resourcesDirectory() / "MainMenu.json", "Pellora",
                                                   platform::ActionRouter::shared(), &message);
    // ASSERT_NE returns only from this helper; the calling test goes on unless it checks for a
    // fatal failure.
    ASSERT_NE(menu, nullptr) << message;
    platform::Application::shared().setMainMenu(menu);
    // The fixture owns the delegate and the application gets only delegate.get(), so the fixture
    // keeps it alive until TearDown.
    delegate = std::make_unique<LoggingAppDelegate>(std::move(services));
    platform::Application::shared().setDelegate(delegate.get());
    platform::Application::shared().finishLaunching(std::move(files));
  }

  // The titles of a top-level menu's items that are not hidden; "-" for a separator.
  std::vector<std::string> menuTitles(std::size_t index) const {
    std::vector<std::string> all;
    // index must be within the top-level items and name one that has a submenu.
    for (const auto& item : platform::Application::shared().mainMenu()->items()[index]->submenu()->items()) {
      if (!item->isHidden()) all.push_back(item->isSeparatorItem() ? "-" : item->title());
    }
    return all;
  }
  // The program's description with these addresses for Help's items.
  static AppDelegate::Services withHelpAddresses(std::string website, std::string troubleshooting, std::string contact) {
    AppDelegate::Services services;
    // The three addresses fill the third to fifth fields, and the news triggers are launch and
    // postUpdate.
    services.description = AppDescription{"Pellora", "", std::move(website), std::move(troubleshooting),
                                          std::move(contact), {NewsTrigger::launch, NewsTrigger::postUpdate}, true};
    return services;
  }
  static AppDelegate::Services withAllHelpAddresses() {
    return withHelpAddresses("https://help.test/", "https://help.test/trouble", "https://help.test/contact");
  }

  std::shared_ptr<platform::PumpedMainExecutor> main;
  // Made with the fixture, so SetUp installs the very instances the tests later inspect.
  std::shared_ptr<RecordingApplicationBackend> backend = std::make_shared<RecordingApplicationBackend>();
  std::shared_ptr<platform::RecordingWorkspaceBackend> desktop = std::make_shared<platform::RecordingWorkspaceBackend>();
  std::shared_ptr<platform::RecordingAlertPresenter> alerts = std::make_shared<platform::RecordingAlertPresenter>();
  std::unique_ptr<LoggingAppDelegate> delegate;
};

}  // namespace pellora::testing
