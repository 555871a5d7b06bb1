// Launching through the delegate: the events in order, the menu items the facades and the
// delegate add, the extract script's tags, the files handed over at launch, the will-terminate
// keys and the menu actions.
#include <algorithm>
#include <functional>
#include <utility>
#include <fstream>

#include "ShellTestSupport.h"
#include "../core/TempDir.h"
#include "app/MainContentViewController.h"
#include "app/MainWindow.h"
#include "catalogue/FlatFileList.h"
#include "catalogue/MetadataStorage.h"
#include "catalogue/Node.h"
#include "filelist/OutputEngine.h"
#include "filelist/SourceListData.h"
#include "location/DataModel.h"
#include "readers/ExifToolHelper.h"

using namespace pellora;
using pellora::testing::ShellTest;
using Titles = std::vector<std::string>;

namespace {
class AppDelegateLaunchTest : public ShellTest {};
}  // namespace

TEST_F(AppDelegateLaunchTest, LaunchesInOrderWithTheFullMenu) {
  launch({}, withAllHelpAddresses());
  EXPECT_EQ(delegate->log, (Titles{"willFinishLaunching", "didFinishLaunching"}));
  ASSERT_NE(delegate->mainWindow, nullptr);
  EXPECT_EQ(backend->menusShown, 1);
  // Pellora, File, Edit, View, Go, Window, Help.
  EXPECT_EQ(menuTitles(0), (Titles{"About Pellora", "-", "Preferences…", "-", "Check for Update…", "-", "Quit Pellora"}));
  EXPECT_EQ(menuTitles(6), (Titles{"Pellora Help", "-", "Troubleshooting…", "-", "Contact the Developer"}));
  const auto tags = ExifToolHelper::sharedInstance().whiteList();
  ASSERT_GE(tags.size(), 5u);
  EXPECT_EQ(Titles(tags.end() - 5, tags.end()), delegate->additionalWhiteList);

  platform::Application::shared().activeChanged(true);
  platform::Application::shared().activeChanged(false);
  platform::Application::shared().terminate();
  EXPECT_EQ(delegate->log, (Titles{"willFinishLaunching", "didFinishLaunching", "willBecomeActive", "didBecomeActive",
                                   "willResignActive", "didResignActive", "willTerminate"}));
  EXPECT_EQ(backend->exits, 1);
}

TEST_F(AppDelegateLaunchTest, WithoutAnUpdaterOrAHelpMenuNothingIsAddedAndLaunchingGoesOn) {
  platform::UserDefaults::standard().remove(platform::SoftwareUpdater::feedURLKey);
  std::string message;
  auto menu = platform::MainMenuLoader::load(R"([{"title": "%@", "items": [{"title": "Preferences…"}]}])", "Pellora",
                                             platform::ActionRouter::shared(), &message);
  platform::Application::shared().setMainMenu(menu);
  delegate = std::make_unique<pellora::testing::LoggingAppDelegate>();
  platform::Application::shared().setDelegate(delegate.get());
  platform::Application::shared().finishLaunching({});
  main->drain();
  EXPECT_EQ(menuTitles(0), (Titles{"Preferences…"}));
  EXPECT_NE(delegate->mainWindow, nullptr);
}

TEST_F(AppDelegateLaunchTest, HelpShowsOnlyTheItemsWhosePageTheBuildNames) {
  const struct {
    std::string website, troubleshooting, contact;
    Titles help;  // what the Help menu shows; empty: no Help menu
  } cases[] = {
      {"", "", "", {}},
      {"https://help.test/", "", "", {"Pellora Help"}},
      {"", "https://help.test/trouble", "", {"-", "Troubleshooting…"}},  // (a menu hides a separator at its ends)
      {"", "", "https://help.test/contact", {"-", "Contact the Developer"}},
      {"https://help.test/", "", "https://help.test/contact", {"Pellora Help", "-", "Contact the Developer"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.website + " " + c.troubleshooting + " " + c.contact);
    launch({}, withHelpAddresses(c.website, c.troubleshooting, c.contact));
    const auto& helpMenu = platform::Application::shared().mainMenu()->items()[6];
    ASSERT_EQ(helpMenu->title(), "Help");
    EXPECT_EQ(helpMenu->isHidden(), c.help.empty());
    EXPECT_EQ(menuTitles(6), c.help);
    // The actions open only the pages there are.
    desktop->opened.clear();
    platform::ActionRouter::shared().send("showHelp:");
    platform::ActionRouter::shared().send("showTroubleshooting:");
    Titles expected;
    for (const auto& address : {c.website, c.troubleshooting}) {
      if (!address.empty()) expected.push_back(address);
    }
    EXPECT_EQ(desktop->opened, expected);
    delegate.reset();
    platform::Application::shared().reset();
    main->drain();
  }
}

// A main menu without the standard menus gets none of the facades' items; the delegate's own
// troubleshooting item still comes.
TEST_F(AppDelegateLaunchTest, WithoutStandardMenusTheFacadesAddNothing) {
  auto services = withAllHelpAddresses();
  services.description->hasStandardMenus = false;
  launch({}, std::move(services));
  EXPECT_EQ(menuTitles(0), (Titles{"About Pellora", "-", "Preferences…", "-", "Quit Pellora"}));
  EXPECT_EQ(menuTitles(6), (Titles{"Pellora Help", "-", "Troubleshooting…"}));
}

TEST_F(AppDelegateLaunchTest, FilesFromTheCommandLineAreAddedOnceAfterLaunching) {
  const pellora::testing::TempDir folder;
  for (const char* name : {"a.jpg", "b.jpg"}) std::ofstream(folder / name) << "x";
  launch({(folder / "a.jpg").string(), (folder / "b.jpg").string()});
  EXPECT_EQ(delegate->log, (Titles{"willFinishLaunching", "didFinishLaunching", "openFiles"}));
  EXPECT_EQ(SourceListData().value(), (Titles{(folder / "a.jpg").string(), (folder / "b.jpg").string()}));
  EXPECT_TRUE(alerts->shown().empty());
}

// Paths that do not exist (a mistyped name, an option the program does not know) are named in one
// alert and never become rows.
TEST_F(AppDelegateLaunchTest, PathsThatDoNotExistAreToldInOneAlertAndLeftOut) {
  platform::UserDefaults::standard().remove(SourceListData::storageKey);
  const pellora::testing::TempDir folder;
  std::ofstream(folder / "b.jpg") << "x";
  launch({(folder / "a.jpg").string(), (folder / "b.jpg").string(), "/nonexistent-pellora/--verbose"});
  ASSERT_EQ(alerts->shown().size(), 1u);
  EXPECT_EQ(alerts->shown()[0].messageText, "These files and folders could not be found:");
  EXPECT_EQ(alerts->shown()[0].informativeText, (folder / "a.jpg").string() + "\n/nonexistent-pellora/--verbose");
  EXPECT_EQ(SourceListData().value(), (Titles{(folder / "b.jpg").string()}));
}

// A start lists its own paths only, whatever another program stored. While a program that was
// quitting still writes, its files are listed by name, and none is read before that program ends.
TEST_F(AppDelegateLaunchTest, AStartListsOnlyItsOwnPathsAndReadsThemOnceAnEarlierProgramHasEnded) {
  const pellora::testing::TempDir folder;
  for (const char* name : {"mine.jpg", "theirs.jpg"}) std::ofstream(folder / name) << "x";
  const std::string mine = (folder / "mine.jpg").string();
  platform::UserDefaults::standard().set(SourceListData::storageKey,
                                         platform::DefaultsValue(Titles{(folder / "theirs.jpg").string()}));
  platform::Application::shared().waitForEarlierProgram();
  launch({mine});
  EXPECT_EQ(SourceListData().value(), (Titles{mine}));
  const auto listed = [&] {
    const auto list = delegate->outputEngine->flatFileList();
    return list != nullptr ? list->files.size() : 0u;
  };
  const auto read = [&] { return MetadataStorage::shared().boolValueExistsAndIsTrue(mine, "retrieved", MetadataSource::exifTool); };
  ASSERT_TRUE(main->runUntil([&] { return listed() == 1u; }, 30)) << "not listed while the earlier program writes";
  EXPECT_EQ(delegate->outputEngine->flatFileList()->files.front()->absolutePath, mine);
  ASSERT_TRUE(main->runUntil([&] { return delegate->outputEngine->isIdle(); }, 30));
  DataCoordinator::shared().queue().waitUntilAllOperationsAreFinished();
  EXPECT_FALSE(read()) << "read before the earlier program ended";
  platform::Application::shared().earlierProgramEnded();
  EXPECT_TRUE(main->runUntil(read, 30));
  EXPECT_EQ(listed(), 1u);
}

// An alert that stays open while the program goes on, as a dialog's own event loop keeps it: the
// first one shown runs `whileOpen`, and the main queue's work, before it is answered.
class AlertWithItsOwnLoop : public platform::AlertPresenter {
 public:
  explicit AlertWithItsOwnLoop(platform::PumpedMainExecutor& main) : main_(main) {}
  int runModal(const platform::AlertContent& content) override {
    shown.push_back(content.messageText);
    mostOpenAtOnce = std::max(mostOpenAtOnce, ++open_);
    if (const auto work = std::exchange(whileOpen, nullptr)) {
      work();
      main_.drain();
    }
    --open_;
    return platform::Alert::firstButtonReturn;
  }
  std::function<void()> whileOpen;
  std::vector<std::string> shown;
  int mostOpenAtOnce = 0;

 private:
  platform::PumpedMainExecutor& main_;
  int open_ = 0;
};

// Two later starts, each naming a listed file and a new one, the second while the first one's
// alert is open: each is told in its own alert, one after the other, and both new files are listed.
TEST_F(AppDelegateLaunchTest, EveryHandOverAddsItsNewFilesAlsoWhileAnAlertIsOpen) {
  const pellora::testing::TempDir folder;
  for (const char* name : {"listed.jpg", "first.jpg", "second.jpg"}) std::ofstream(folder / name) << "x";
  const std::string listed = (folder / "listed.jpg").string();
  launch({listed});
  auto alert = std::make_shared<AlertWithItsOwnLoop>(*main);
  platform::Alert::installPresenter(alert);
  alert->whileOpen = [&] {
    EXPECT_TRUE(platform::Application::shared().openFilesOfLaterStart({listed, (folder / "second.jpg").string()}));
  };
  ASSERT_TRUE(platform::Application::shared().openFilesOfLaterStart({listed, (folder / "first.jpg").string()}));
  main->drain();
  EXPECT_EQ(alert->shown, (Titles{"Some files could not be added.", "Some files could not be added."}));
  EXPECT_EQ(alert->mostOpenAtOnce, 1);
  EXPECT_EQ(SourceListData().value(), (Titles{listed, (folder / "first.jpg").string(), (folder / "second.jpg").string()}));
}

TEST_F(AppDelegateLaunchTest, WillTerminateForgetsTheSourcesAndKeepsTheOpenInfoPanesHeight) {
  const pellora::testing::TempDir folder;
  std::ofstream(folder / "a.jpg") << "x";
  launch({(folder / "a.jpg").string()});
  platform::UserDefaults& defaults = platform::UserDefaults::standard();
  ASSERT_TRUE(defaults.object(SourceListData::storageKey).has_value());
  // The divider is restored a moment after the window shows; the pane's size is the user's from then.
  ASSERT_TRUE(main->runUntil([&] { return delegate->mainWindow->mainContentViewController->isInfoPaneRestored(); }, 30));
  defaults.set("infoPaneHeight", 120.0);
  platform::Application::shared().terminate();
  platform::Application::shared().sendWillTerminate();
  EXPECT_FALSE(defaults.object(SourceListData::storageKey).has_value());
  // The pane opens at its least height, which is what is kept (never below 200).
  EXPECT_EQ(defaults.object("infoPaneHeight")->asDouble(), 200.0);
  EXPECT_FALSE(defaults.boolValue("infoPaneIsCollapsed"));
  EXPECT_EQ(std::count(delegate->log.begin(), delegate->log.end(), "willTerminate"), 1);
  defaults.remove("infoPaneHeight");
}

TEST_F(AppDelegateLaunchTest, QuittingBeforeTheDividerIsRestoredKeepsTheStoredInfoPaneHeight) {
  platform::UserDefaults& defaults = platform::UserDefaults::standard();
  defaults.set("infoPaneHeight", 340.0);
  defaults.set("infoPaneIsCollapsed", false);
  startLaunching();
  // Runs right after the window is made, ahead of the divider's delayed restore.
  bool restoredAtQuit = true;
  platform::MainQueue::async([&] {
    restoredAtQuit = delegate->mainWindow->mainContentViewController->isInfoPaneRestored();
    platform::Application::shared().terminate();
    platform::Application::shared().sendWillTerminate();
  });
  main->drain();
  EXPECT_FALSE(restoredAtQuit);
  EXPECT_EQ(std::count(delegate->log.begin(), delegate->log.end(), "willTerminate"), 1);
  // The first layout's pane size is not the user's: what was stored stays.
  EXPECT_EQ(defaults.object("infoPaneHeight")->asDouble(), 340.0);
  EXPECT_FALSE(defaults.boolValue("infoPaneIsCollapsed"));
  defaults.remove("infoPaneHeight");
}

TEST_F(AppDelegateLaunchTest, MenuActionsReachTheModelAndTheDesktop) {
  launch({}, withAllHelpAddresses());
  platform::ActionRouter& router = platform::ActionRouter::shared();
  // The Go menu ticks the current step mode, and only it, each time it opens.
  const auto go = platform::Application::shared().mainMenu()->items()[4]->submenu();
  const auto ticked = [&] {
    go->menuWillOpen();
    Titles marked;
    for (const auto& item : go->items()) {
      if (item->state() == platform::ControlStateValue::on) marked.push_back(item->title());
    }
    return marked;
  };
  EXPECT_EQ(ticked(), (Titles{"Step by Item"}));
  EXPECT_TRUE(router.send("filterByCountry:"));
  EXPECT_EQ(delegate->dataModel->stepperMode->value(), StepperMode::country);
  EXPECT_EQ(ticked(), (Titles{"Step by Country"}));
  EXPECT_TRUE(router.send("showTextOutputTabWithSender:"));
  EXPECT_EQ(delegate->dataModel->previewMode->value(), 1);
  EXPECT_TRUE(router.send("showFileTabWithSender:"));
  EXPECT_EQ(delegate->dataModel->previewMode->value(), 0);
  router.send("showTroubleshooting:");
  router.send("showHelp:");
  const auto& helpItems = platform::Application::shared().mainMenu()->items()[6]->submenu()->items();
  helpItems.back()->performAction();  // Contact the Developer
  EXPECT_EQ(desktop->opened, (Titles{"https://help.test/trouble", "https://help.test/", "https://help.test/contact"}));
  // The window takes its own actions; pin stepping only while there are pins.
  EXPECT_TRUE(router.validate("performClose:"));
  EXPECT_TRUE(router.validate("toggleInfoPane:"));
  EXPECT_FALSE(router.validate("selectNextPin:"));
  EXPECT_FALSE(router.validate("selectPreviousPin:"));
  // Reload re-adds the previous paths in order, also those that do not exist.
  SourceListData().add({"/nonexistent-pellora/b", "/nonexistent-pellora/a"}, false);
  router.send("reload:");
  main->drain();
  EXPECT_EQ(SourceListData().value(), (Titles{"/nonexistent-pellora/b", "/nonexistent-pellora/a"}));
}
