// The launched program's window under Qt: the main menu as a real menu bar with every top-level
// menu, validated when it opens, key equivalents through the menu, and light and dark pictures of
// the window and each open menu (kept with PELLORA_KEEP_SNAPSHOTS; their paths are printed).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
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
#include "platform/qt/ControlPeer.h"
#include "platform/qt/QtApplicationBackend.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Application.h"
#include "platform/ui/DesktopAppearance.h"
#include "platform/ui/MainMenuLoader.h"
#include "platform/ui/Window.h"
#include "readers/DataCoordinator.h"

using namespace pellora;

namespace {
// Fixture for every test here: each test starts with the program launched and its main window
// shown in `host`, the Qt window that holds the window's menu bar. The second test launches again
// mid-test by calling TearDown and launch itself.
class MainMenuBarScreenTest : public ::testing::Test {
 protected:
  // All three help addresses are given, so the Help menu starts with its full set of items, as the
  // first test expects.
  void SetUp() override { launch(withHelpAddresses("https://help.test/", "https://help.test/trouble", "https://help.test/contact")); }
  // The menu is loaded and set on the application before the delegate is installed and launching
  // finishes; processEvents then lets queued launch work run before the main window's host is
  // looked up.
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
  // Only the description is filled in; the other services keep their defaults. The second test
  // passes empty addresses here to drop Help items.
  static AppDelegate::Services withHelpAddresses(std::string website, std::string troubleshooting, std::string contact) {
    AppDelegate::Services services;
    services.description = AppDescription{"Pellora", "", std::move(website), std::move(troubleshooting),
                                          std::move(contact), {NewsTrigger::launch, NewsTrigger::postUpdate}, true};
    return services;
  }
  // Also called by hand before a relaunch, and gtest calls it again after the test, so it must
  // work on a fresh launch each time. The delegate is destroyed before the application is reset
  // because the application was given the raw pointer `delegate.get()`. Waiting on the
  // coordinator's queue keeps background reads from outliving the test.
  void TearDown() override {
    if (host != nullptr) host->hide();
    delegate.reset();
    platform::Application::shared().reset();
    QCoreApplication::processEvents();
    DataCoordinator::shared().queue().waitUntilAllOperationsAreFinished();
  }

  // The picture is always saved, so a failed save fails the test even when nothing is kept.
  // Without PELLORA_KEEP_SNAPSHOTS the file is deleted at once. For example, name "menu-File-dark"
  // is written to pellora-shell-menu-File-dark.png in the temporary folder.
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

// The titles as shown: without the mnemonics' markers.
QString shownText(const QAction* action) {
  // Text after a tab is dropped. After each '&' is removed, the search resumes one place on, so a
  // doubled "&&" keeps one: "A&&B" loses index 1 to give "A&B", and the search from index 2 finds
  // nothing. "&File" gives "File".
  QString text = action->text().section('\t', 0, 0);
  for (qsizetype at = text.indexOf('&'); at >= 0 && at < text.size(); at = text.indexOf('&', at + 1)) text.remove(at, 1);
  return text;
}

QStringList texts(const QList<QAction*>& actions) {
  QStringList all;
  // Separators become "-" so the expected lists can show where they fall.
  for (QAction* action : actions) all << (action->isSeparator() ? QStringLiteral("-") : shownText(action));
  return all;
}

// Returns the first action whose shown title matches, or nullptr; the callers assert on null
// before use.
QAction* actionTitled(const QMenu& menu, const QString& title) {
  for (QAction* action : menu.actions()) {
    if (shownText(action) == title) return action;
  }
  return nullptr;
}
}  // namespace

TEST_F(MainMenuBarScreenTest, TheWindowShowsTheFullMenuBarAndEachMenuOpens) {
  QMenuBar* bar = host->menuBar();
  ASSERT_NE(bar, nullptr);
  // The seven top-level titles, in order, as the later tests index them: 0 application, 2 Edit, 5
  // Window, 6 Help.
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
      // Each menu opens just under the bar, and the test waits up to 5 s for it to show before it
      // is pictured; it is hidden again so the next menu opens alone.
      menu->popup(host->mapToGlobal(QPoint(0, bar->height())));
      ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000));
      // Streaming the title names the empty menu if this fails.
      EXPECT_FALSE(menu->actions().isEmpty()) << shownText(top).toStdString();
      keep(menu->grab(), "menu-" + shownText(top).toStdString() + "-" + look);
      menu->hide();
    }
  }
  // Set back to light so the checks below and later tests do not depend on the loop's last
  // appearance.
  platform::Appearance::setDark(false);

  QMenu* application = bar->actions()[0]->menu();
  application->popup(QPoint(0, 0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return application->isVisible(); }, 5000));
  EXPECT_EQ(texts(application->actions()).join('|'), "About Pellora|-|Preferences…|-|Quit Pellora");
  // Validated as it opens: the placeholder "Preferences…" has no action, Quit has one.
  EXPECT_FALSE(application->actions()[2]->isEnabled());
  // Index 4 is Quit; index 3 is the separator between Preferences… and Quit.
  EXPECT_TRUE(application->actions()[4]->isEnabled());
  application->hide();

  // Help is index 6, the last of the seven titles.
  QMenu* help = bar->actions()[6]->menu();
  help->popup(QPoint(0, 0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return help->isVisible(); }, 5000));
  EXPECT_EQ(texts(help->actions()).join('|'), "Pellora Help|-|Troubleshooting…|-|Contact the Developer");
  help->hide();
}

TEST_F(MainMenuBarScreenTest, HelpShowsOnlyTheItemsWithAPageAndGoesWithoutAny) {
  // Relaunch with only the troubleshooting address.
  TearDown();
  launch(withHelpAddresses("", "https://help.test/trouble", ""));
  QMenuBar* bar = host->menuBar();
  ASSERT_EQ(texts(bar->actions()).last(), "Help");
  QMenu* help = bar->actions().last()->menu();
  for (const bool dark : {false, true}) {
    platform::Appearance::setDark(dark);
    QCoreApplication::processEvents();
    // Hidden actions stay in actions(), so what shows is judged by actionGeometry: a hidden item,
    // or a separator left with nothing to divide, gets an empty rectangle.
    help->popup(host->mapToGlobal(QPoint(0, bar->height())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return help->isVisible(); }, 5000));
    // Only Troubleshooting… shows: the hidden help item takes no room, nor the separator after it.
    QStringList shown;
    for (QAction* action : help->actions()) {
      if (!help->actionGeometry(action).isEmpty()) shown << (action->isSeparator() ? QStringLiteral("-") : shownText(action));
    }
    EXPECT_EQ(shown, QStringList{"Troubleshooting…"});
    keep(help->grab(), std::string("menu-help-troubleshooting-only-") + (dark ? "dark" : "light"));
    help->hide();
  }
  platform::Appearance::setDark(false);

  TearDown();
  // With no address at all, the Help title itself is gone and six titles remain.
  launch(withHelpAddresses("", "", ""));
  EXPECT_EQ(texts(host->menuBar()->actions()), (QStringList{"Pellora", "File", "Edit", "View", "Go", "Window"}));
}

TEST_F(MainMenuBarScreenTest, KeyEquivalentsRunTheMenusActions) {
  host->activateWindow();
  // Ctrl+2 must set preview mode 1 and Ctrl+1 must set it back to 0, so each key is seen to act on
  // its own.
  QTest::keyClick(host, Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(delegate->dataModel->previewMode->value(), 1);
  QTest::keyClick(host, Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(delegate->dataModel->previewMode->value(), 0);
}

// A menu's key reaches the menu whatever control holds the keyboard: every stop of Tab's loop
// (the step-mode pop-up, the segments, buttons and fields) passes Ctrl+2 and Ctrl+1 on.
TEST_F(MainMenuBarScreenTest, MenuKeysReachTheMenuWhateverControlHoldsTheKeyboard) {
  host->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(host));
  platform::Window& window = delegate->mainWindow->window();
  // The windows are laid out before the key view loop is read and walked by index.
  platform::WindowHost::layoutShownWindows();
  QStringList tried;
  const std::size_t stops = window.keyViewLoop().size();
  for (std::size_t i = 0; i < stops; ++i) {
    platform::View* view = window.keyViewLoop().at(i);
    // Stops without a Qt control peer, or that refuse the keyboard, are skipped.
    if (platform::ControlPeer::of(*view) == nullptr || !window.makeFirstResponder(view)) continue;
    QWidget* keyboard = QApplication::focusWidget();
    ASSERT_NE(keyboard, nullptr);
    const auto* box = qobject_cast<QComboBox*>(keyboard);
    // A non-editable combo box is recorded as "pop-up" so the final check can find it; any other
    // stop is recorded by its widget's class name.
    tried << (box != nullptr && !box->isEditable() ? QStringLiteral("pop-up") : QString(keyboard->metaObject()->className()));
    QTest::keyClick(keyboard, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(delegate->dataModel->previewMode->value(), 1) << tried.last().toStdString();
    // The first key may have moved the focus, so Ctrl+1 goes to whatever holds it now, or to the
    // host if nothing does.
    QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : host, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(delegate->dataModel->previewMode->value(), 0) << tried.last().toStdString();
    // The loop must keep its size, or the index `i` would point at a different stop.
    ASSERT_EQ(window.keyViewLoop().size(), stops);
  }
  EXPECT_TRUE(tried.contains("pop-up")) << tried.join(", ").toStdString();
}

// A lone Alt gives the menu bar the keyboard with its first title highlighted, light and dark;
// Down opens that menu.
TEST_F(MainMenuBarScreenTest, ALoneAltHighlightsTheFirstMenuTitle) {
  QMenuBar* bar = host->menuBar();
  QAction* first = bar->actions().constFirst();
  const QRect title = bar->actionGeometry(first);
  // Counts the pixels of the first title whose summed RGB distance from the palette's Highlight is
  // under 40. For example, pixel (200,100,50) against highlight (210,110,40) sums to 30 and
  // counts. The bool adds 0 or 1.
  const auto highlighted = [&] {
    const QImage picture = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor highlight = bar->palette().color(QPalette::Highlight);
    int count = 0;
    for (int y = title.top(); y <= title.bottom(); ++y) {
      for (int x = title.left(); x <= title.right(); ++x) {
        const QRgb pixel = picture.pixel(x, y);
        count += std::abs(qRed(pixel) - highlight.red()) + std::abs(qGreen(pixel) - highlight.green()) +
                         std::abs(qBlue(pixel) - highlight.blue()) < 40;
      }
    }
    return count;
  };
  for (const bool dark : {false, true}) {
    platform::Appearance::setDark(dark);
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host));
    QCoreApplication::processEvents();
    EXPECT_EQ(highlighted(), 0);
    QWidget* keyboard = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : host;
    // A press and release of Alt with no other key between them.
    QTest::keyPress(keyboard, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(keyboard, Qt::Key_Alt, Qt::AltModifier);
    ASSERT_TRUE(bar->hasFocus());
    EXPECT_EQ(bar->activeAction(), first);
    // More than half of the title's area must carry the highlight colour.
    EXPECT_GT(highlighted(), title.width() * title.height() / 2);
    keep(bar->grab(), std::string("menu-bar-alt-") + (dark ? "dark" : "light"));
    QTest::keyClick(bar, Qt::Key_Down);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->menu()->isVisible(); }, 5000));
    first->menu()->hide();
    // Escape must hand the keyboard back from the bar and clear the highlight before the next
    // appearance runs.
    QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : host, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->hasFocus(); }, 5000));
    EXPECT_EQ(highlighted(), 0);
  }
  platform::Appearance::setDark(false);
}

// The Edit menu, opened with the mouse or from the keyboard, takes the field that had the keyboard
// when it opened: a user selects text, chooses Copy and finds it on the clipboard.
TEST_F(MainMenuBarScreenTest, EditCommandsActOnTheFieldThatHadTheKeyboard) {
  host->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(host));
  // The map's search field, the one field editable with no file selected.
  delegate->dataModel->previewMode->setValue(1);
  QLineEdit* field = nullptr;
  // Of the visible, enabled and writable line edits, the last in findChildren order is kept.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    for (QLineEdit* candidate : host->findChildren<QLineEdit*>()) {
      if (candidate->isVisible() && candidate->isEnabled() && !candidate->isReadOnly()) field = candidate;
    }
    return field != nullptr;
  }, 5000));
  QMenuBar* bar = host->menuBar();
  QAction* editTitle = bar->actions()[2];
  QMenu* edit = editTitle->menu();
  // The Edit menu is opened two ways: a mouse click on its title's centre, and Alt+E.
  const std::function<void()> openings[] = {
      [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(editTitle).center()); },
      [&] { QTest::keyClick(host, Qt::Key_E, Qt::AltModifier); },
  };
  for (const auto& open : openings) {
    // Qt's offscreen windows stay inactive after a popup closes: the window is made active again.
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host));
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 5000));
    QCoreApplication::processEvents();
    // Selecting 0 to 7 picks "48.8584". The clipboard is first set to "before" so the copy can be
    // seen to replace it.
    field->setText(QStringLiteral("48.8584, 2.2945"));
    field->setSelection(0, 7);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible(); }, 5000));
    for (const char* title : {"Cut", "Copy", "Paste", "Select All"}) {
      ASSERT_NE(actionTitled(*edit, title), nullptr) << title;
      EXPECT_TRUE(actionTitled(*edit, title)->isEnabled()) << title;
    }
    // The text was set, not typed: the field has nothing to take back or do again.
    for (const char* title : {"Undo", "Redo"}) {
      ASSERT_NE(actionTitled(*edit, title), nullptr) << title;
      EXPECT_FALSE(actionTitled(*edit, title)->isEnabled()) << title;
    }
    actionTitled(*edit, "Copy")->trigger();
    edit->hide();
    // `&open - openings` gives the index of the opening, 0 for the mouse and 1 for Alt+E.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("48.8584")) << "opening " << (&open - openings);
    // Select All then Cut, each from the menu, empty the field onto the clipboard.
    for (const char* title : {"Select All", "Cut"}) {
      // Each command reopens the menu, so both must still act on the field after the menu has
      // closed once.
      open();
      ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible(); }, 5000));
      actionTitled(*edit, title)->trigger();
      edit->hide();
    }
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("48.8584, 2.2945"));
  }
}

// Alt and a title's underlined letter opens that menu, F10 the first one; the titles read as before.
TEST_F(MainMenuBarScreenTest, TheMenuBarIsReachableFromTheKeyboard) {
  host->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(host));
  QMenuBar* bar = host->menuBar();
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int menu;
  } cases[] = {{Qt::Key_F10, Qt::NoModifier, 0}, {Qt::Key_F, Qt::AltModifier, 1}, {Qt::Key_E, Qt::AltModifier, 2},
               {Qt::Key_V, Qt::AltModifier, 3}, {Qt::Key_G, Qt::AltModifier, 4},   {Qt::Key_W, Qt::AltModifier, 5},
               {Qt::Key_H, Qt::AltModifier, 6}, {Qt::Key_P, Qt::AltModifier, 0}};
  for (const auto& c : cases) {
    // F10 opens menu 0, and Alt+P opens it too through the application menu's letter.
    QTest::keyClick(host, c.key, c.modifiers);
    QMenu* menu = bar->actions()[c.menu]->menu();
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000)) << c.menu;
    menu->hide();
    // Clearing the active title keeps each case's key from starting with the last menu's title
    // still active.
    bar->setActiveAction(nullptr);
  }
  // Every item of a menu has a letter of its own.
  for (QAction* top : bar->actions()) {
    QMenu* menu = top->menu();
    // aboutToShow is emitted without showing the menu, so it runs the same work as an opening; the
    // letters are then read from the raw text.
    emit menu->aboutToShow();
    QSet<QChar> letters;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      const QString text = action->text();
      const qsizetype at = text.indexOf('&');
      ASSERT_TRUE(at >= 0 && at + 1 < text.size()) << text.toStdString();
      // Letters are compared lowercased, so "&Copy" and "&close" would clash.
      EXPECT_FALSE(letters.contains(text[at + 1].toLower())) << text.toStdString();
      letters.insert(text[at + 1].toLower());
    }
    emit menu->aboutToHide();
  }
  // The top-level titles are the same seven after these checks.
  EXPECT_EQ(texts(bar->actions()), (QStringList{"Pellora", "File", "Edit", "View", "Go", "Window", "Help"}));
}

TEST_F(MainMenuBarScreenTest, BringAllToFrontRaisesTheProgramsWindows) {
  QWidget other;
  other.resize(200, 100);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  host->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(host));
  QMenu* window = host->menuBar()->actions()[5]->menu();
  // Validates the Window menu as an opening would, so Bring All to Front's enabled state is
  // current.
  emit window->aboutToShow();
  QAction* bringAll = actionTitled(*window, "Bring All to Front");
  ASSERT_NE(bringAll, nullptr);
  ASSERT_TRUE(bringAll->isEnabled());
  emit window->aboutToHide();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  // Triggered while the other window is active; the host must become active within 5 s.
  bringAll->trigger();
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == host; }, 5000));
}

TEST_F(MainMenuBarScreenTest, AThemeChangeReachesTheListenersHalfASecondLater) {
  auto owner = std::make_shared<int>(0);
  int calls = 0;
  delegate->macOSVersion->addDarkModeListener(owner, [&](bool) { ++calls; });
  // Adding the listener calls it once straight away with the current state.
  ASSERT_EQ(calls, 1);
  QEvent change(QEvent::ThemeChange);
  QCoreApplication::sendEvent(qApp, &change);
  // The theme change must bring a second call; the wait allows up to 5 s.
  EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 2; }, 5000));
  // The desktop here (Qt's offscreen theme) is light.
  EXPECT_FALSE(platform::DesktopAppearance::shared().desktopIsDark());
}

TEST_F(MainMenuBarScreenTest, ClosingTheWindowIsAQuitRequestQtDoesNotAnswerItself) {
  // Ends the loop as the program's backend does, and counts.
  class CountingBackend : public platform::QtApplicationBackend {
   public:
    // Counts each time the event loop is ended, then ends it as the base class does.
    void exitEventLoop(int code) override {
      ++exits;
      platform::QtApplicationBackend::exitEventLoop(code);
    }
    int exits = 0;
  };
  auto counting = std::make_shared<CountingBackend>();
  platform::Application::installBackend(counting);
  // Qt must not quit by itself when the last window closes; the close has to come through the
  // program.
  EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
  // Qt reports the last window closing only while its loop runs; a guard ends the loop regardless.
  QTimer::singleShot(0, host, [this] { host->close(); });
  // A guard that ends the loop with 1 after 10 s, so an exit code of 0 shows that the loop was
  // ended by the close, not by the guard.
  QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
  EXPECT_EQ(QCoreApplication::exec(), 0);
  // Exactly one exit shows the quit request was handled once.
  EXPECT_EQ(counting->exits, 1);
  EXPECT_TRUE(platform::Application::shared().isTerminating());
  // The plain backend is put back so later tests do not count exits.
  platform::Application::installBackend(std::make_shared<platform::QtApplicationBackend>());
}
