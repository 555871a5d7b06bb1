// The launched program's window under Qt: the main menu as a real menu bar with every top-level
// menu, validated when it opens, key equivalents through the menu, and light and dark pictures of
// the window and each open menu (kept with PELLORA_KEEP_SNAPSHOTS; their paths are printed).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/AppDelegate.h"
#include "location/DataModel.h"
#include "platform/core/Resources.h"
#include "platform/qt/QtApplicationBackend.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Application.h"
#include "platform/ui/DesktopAppearance.h"
#include "platform/ui/MainMenuLoader.h"
#include "readers/DataCoordinator.h"

using namespace pellora;

namespace {
class MainMenuBarScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { launch(withHelpAddresses("https://help.test/", "https://help.test/trouble", "https://help.test/contact")); }
  void launch(AppDelegate::Services services) {
    platform::Application& application = platform::Application::shared();
    application.setMainMenu(platform::MainMenuLoader::loadFile(platform::resourcesDirectory() / "MainMenu.json", "Pellora",
                                                               platform::ActionRouter::shared()));
    delegate = std::make_unique<AppDelegate>(std::move(services));
    application.setDelegate(delegate.get());
    application.finishLaunching({});
    QCoreApplication::processEvents();
    host = platform::WindowHost::of(delegate->mainWindow->window());
    ASSERT_NE(host, nullptr);
  }
  static AppDelegate::Services withHelpAddresses(std::string website, std::string troubleshooting, std::string contact) {
    AppDelegate::Services services;
    services.description = AppDescription{"Pellora", "", std::move(website), std::move(troubleshooting),
                                          std::move(contact), {NewsTrigger::launch, NewsTrigger::postUpdate}, true};
    return services;
  }
  void TearDown() override {
    if (host != nullptr) host->hide();
    delegate.reset();
    platform::Application::shared().reset();
    QCoreApplication::processEvents();
    DataCoordinator::shared().queue().waitUntilAllOperationsAreFinished();
  }

  void keep(const QPixmap& picture, const std::string& name) {
    const auto path = std::filesystem::temp_directory_path() / ("pellora-shell-" + name + ".png");
    ASSERT_TRUE(picture.save(QString::fromStdString(path.string())));
    if (std::getenv("PELLORA_KEEP_SNAPSHOTS") != nullptr) {
      std::printf("snapshot: %s\n", path.c_str());
    } else {
      std::filesystem::remove(path);
    }
  }

  std::unique_ptr<AppDelegate> delegate;
  platform::WindowHost* host = nullptr;
};

QStringList texts(const QList<QAction*>& actions) {
  QStringList all;
  for (QAction* action : actions) all << (action->isSeparator() ? QStringLiteral("-") : action->text().section('\t', 0, 0));
  return all;
}
}  // namespace

TEST_F(MainMenuBarScreenTest, TheWindowShowsTheFullMenuBarAndEachMenuOpens) {
  QMenuBar* bar = host->menuBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(texts(bar->actions()), (QStringList{"Pellora", "File", "Edit", "View", "Go", "Window", "Help"}));
  // The content keeps the window's content size below the bar.
  EXPECT_EQ(delegate->mainWindow->window().contentSize().height, host->height() - bar->height());

  for (const bool dark : {false, true}) {
    platform::Appearance::setDark(dark);
    const std::string look = dark ? "dark" : "light";
    QCoreApplication::processEvents();
    keep(host->grab(), "window-" + look);
    for (QAction* top : bar->actions()) {
      QMenu* menu = top->menu();
      menu->popup(host->mapToGlobal(QPoint(0, bar->height())));
      ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000));
      EXPECT_FALSE(menu->actions().isEmpty()) << top->text().toStdString();
      keep(menu->grab(), "menu-" + top->text().toStdString() + "-" + look);
      menu->hide();
    }
  }
  platform::Appearance::setDark(false);

  QMenu* application = bar->actions()[0]->menu();
  application->popup(QPoint(0, 0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return application->isVisible(); }, 5000));
  EXPECT_EQ(texts(application->actions()).join('|'), "About Pellora|-|Preferences…|-|Quit Pellora");
  // Validated as it opens: the placeholder "Preferences…" has no action, Quit has one.
  EXPECT_FALSE(application->actions()[2]->isEnabled());
  EXPECT_TRUE(application->actions()[4]->isEnabled());
  application->hide();

  QMenu* help = bar->actions()[6]->menu();
  help->popup(QPoint(0, 0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return help->isVisible(); }, 5000));
  EXPECT_EQ(texts(help->actions()).join('|'), "Pellora Help|-|Troubleshooting…|-|Contact the Developer");
  help->hide();
}

TEST_F(MainMenuBarScreenTest, HelpShowsOnlyTheItemsWithAPageAndGoesWithoutAny) {
  TearDown();
  launch(withHelpAddresses("", "https://help.test/trouble", ""));
  QMenuBar* bar = host->menuBar();
  ASSERT_EQ(texts(bar->actions()).last(), "Help");
  QMenu* help = bar->actions().last()->menu();
  for (const bool dark : {false, true}) {
    platform::Appearance::setDark(dark);
    QCoreApplication::processEvents();
    help->popup(host->mapToGlobal(QPoint(0, bar->height())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return help->isVisible(); }, 5000));
    // Only Troubleshooting… shows: the hidden help item takes no room, nor the separator after it.
    QStringList shown;
    for (QAction* action : help->actions()) {
      if (!help->actionGeometry(action).isEmpty()) shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(shown, QStringList{"Troubleshooting…"});
    keep(help->grab(), std::string("menu-help-troubleshooting-only-") + (dark ? "dark" : "light"));
    help->hide();
  }
  platform::Appearance::setDark(false);

  TearDown();
  launch(withHelpAddresses("", "", ""));
  EXPECT_EQ(texts(host->menuBar()->actions()), (QStringList{"Pellora", "File", "Edit", "View", "Go", "Window"}));
}

TEST_F(MainMenuBarScreenTest, KeyEquivalentsRunTheMenusActions) {
  host->activateWindow();
  QTest::keyClick(host, Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(delegate->dataModel->previewMode->value(), 1);
  QTest::keyClick(host, Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(delegate->dataModel->previewMode->value(), 0);
}

TEST_F(MainMenuBarScreenTest, AThemeChangeReachesTheListenersHalfASecondLater) {
  auto owner = std::make_shared<int>(0);
  int calls = 0;
  delegate->macOSVersion->addDarkModeListener(owner, [&](bool) { ++calls; });
  ASSERT_EQ(calls, 1);
  QEvent change(QEvent::ThemeChange);
  QCoreApplication::sendEvent(qApp, &change);
  EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 2; }, 5000));
  // The desktop here (Qt's offscreen theme) is light.
  EXPECT_FALSE(platform::DesktopAppearance::shared().desktopIsDark());
}

TEST_F(MainMenuBarScreenTest, ClosingTheWindowIsAQuitRequestQtDoesNotAnswerItself) {
  // Ends the loop as the program's backend does, and counts.
  class CountingBackend : public platform::QtApplicationBackend {
   public:
    void exitEventLoop(int code) override {
      ++exits;
      platform::QtApplicationBackend::exitEventLoop(code);
    }
    int exits = 0;
  };
  auto counting = std::make_shared<CountingBackend>();
  platform::Application::installBackend(counting);
  EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
  // Qt reports the last window closing only while its loop runs; a guard ends the loop regardless.
  QTimer::singleShot(0, host, [this] { host->close(); });
  QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_EQ(counting->exits, 1);
  EXPECT_TRUE(platform::Application::shared().isTerminating());
  platform::Application::installBackend(std::make_shared<platform::QtApplicationBackend>());
}
