// Menu items on real Qt menus: closures run once when the user chooses, validation enables and
// disables before the menu shows, section headers, key equivalents and menus popped up at a point.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QStandardItemModel>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include "platform/qt/ControlPeer.h"
#include "platform/qt/QtFonts.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/Window.h"
#include "toolkit/bricks/SectionHeaderMenuItem.h"
#include "toolkit/bricks/SmartMenuItem.h"

using namespace pellora;
using namespace pellora::platform;

namespace {
// The menu Qt shows now, or null.
QMenu* shownMenu() {
  // A popped-up QMenu is its own top-level window, so the scan looks through top-level widgets and
  // returns the first visible menu; tests assert it is non-null before dereferencing it.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* menu = qobject_cast<QMenu*>(widget); menu != nullptr && menu->isVisible()) return menu;
  }
  return nullptr;
}

// Matches an action's text exactly and returns null when nothing matches; callers that dereference
// the result at once rely on the title being present.
QAction* actionTitled(QMenu& menu, const QString& title) {
  for (QAction* action : menu.actions()) {
    if (action->text() == title) return action;
  }
  return nullptr;
}

// Gives each test a shown window to pop menus over; the destructor closes any menu still visible,
// so a failed assertion does not leave a popup that the next test's shownMenu would find.
struct Shown {
  Window window{Size{300, 200}};
  Shown() {
    window.makeKeyAndOrderFront();
    // Menus are popped up relative to this widget, so construction waits until it is exposed on
    // screen.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(PeerWidget::of(*window.contentView())));
  }
  ~Shown() {
    if (QMenu* menu = shownMenu()) menu->close();
  }
};
}  // namespace

// Copy is disabled by hand and Paste validates to false; after popping up, Copy shows enabled and
// Paste disabled, and the will-open closure has run exactly once.
TEST(SmartMenuItem, ChoosingRunsTheActionOnceAndValidationDecidesEnabling) {
  Shown shown;
  auto menu = std::make_shared<Menu>();
  int opened = 0, copied = 0, pasted = 0;
  bool canPaste = false;
  menu->setWillOpen([&opened](Menu&) { ++opened; });
  auto copy = std::make_shared<SmartMenuItem>("Copy", [&copied] { ++copied; });
  auto paste = std::make_shared<SmartMenuItem>("Paste", [&pasted] { ++pasted; });
  paste->traditionalValidateFunc = [&canPaste](SmartMenuItem&) { return canPaste; };
  menu->addItem(copy);
  menu->addItem(paste);
  // Disabled by hand: the menu enables its items itself, so validation decides again.
  copy->setEnabled(false);

  // Popping up runs the will-open closure and validation before the QMenu is shown, so the checks
  // below read the state they left.
  Menu::popUp(menu, nullptr, Point{20, 20}, *shown.window.contentView());
  QMenu* qmenu = shownMenu();
  ASSERT_NE(qmenu, nullptr);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(actionTitled(*qmenu, "Copy")->isEnabled());
  EXPECT_FALSE(actionTitled(*qmenu, "Paste")->isEnabled());
  actionTitled(*qmenu, "Copy")->trigger();
  EXPECT_EQ(copied, 1);
  EXPECT_EQ(pasted, 0);

  // canPaste flips between the two popups, which shows validation is asked again at each opening
  // rather than kept from the first.
  canPaste = true;
  qmenu->close();
  Menu::popUp(menu, nullptr, Point{20, 20}, *shown.window.contentView());
  qmenu = shownMenu();
  ASSERT_NE(qmenu, nullptr);
  EXPECT_TRUE(actionTitled(*qmenu, "Paste")->isEnabled());
  actionTitled(*qmenu, "Paste")->trigger();
  EXPECT_EQ(pasted, 1);
  // copied is still 1: triggering Paste ran only its own closure.
  EXPECT_EQ(copied, 1);
}

// No window is shown here; menuWillOpen is called directly. With autoenabling off, the menu leaves
// enabling to its items, so the disabled state the update closure sets survives the opening.
TEST(SmartMenuItem, AMenuThatLeavesEnablingToItsItemsKeepsWhatTheUpdateClosureSet) {
  auto menu = std::make_shared<Menu>();
  menu->setAutoenablesItems(false);
  auto item = std::make_shared<SmartMenuItem>("City", [] {}, [](SmartMenuItem& self) { self.setEnabled(false); });
  menu->addItem(item);
  menu->setWillOpen([](Menu& opening) {
    for (const auto& entry : opening.items()) {
      // The dynamic_cast skips entries that are not SmartMenuItems, and the null check skips items
      // without an update closure.
      if (auto* smart = dynamic_cast<SmartMenuItem*>(entry.get()); smart && smart->updateBeforeDisplayFunc) {
        smart->updateBeforeDisplayFunc(*smart);
      }
    }
  });
  menu->menuWillOpen();
  EXPECT_FALSE(item->isEnabled());
  // Without a validation closure an item answers enabled.
  EXPECT_TRUE(item->validateMenuItem());
}

TEST(SectionHeaderMenuItem, IsADisabledHeaderInTheMenuFontOfItsSize) {
  Shown shown;
  auto menu = std::make_shared<Menu>();
  auto header = std::make_shared<SectionHeaderMenuItem>("From Other Items", ControlSize::small);
  menu->addItem(header);
  menu->addItem(std::make_shared<SmartMenuItem>("Paris", [] {}));
  EXPECT_TRUE(header->isSectionHeader());
  EXPECT_FALSE(header->isEnabled());
  ASSERT_TRUE(header->attributedTitle().has_value());
  const TextRun& run = header->attributedTitle()->runs().front();
  EXPECT_EQ(run.text, "From Other Items");
  EXPECT_EQ(run.font.pointSize, 11);
  EXPECT_EQ(run.color, Color::disabledControlTextColor());

  Menu::popUp(menu, nullptr, Point{10, 10}, *shown.window.contentView());
  QMenu* qmenu = shownMenu();
  ASSERT_NE(qmenu, nullptr);
  QAction* shownHeader = actionTitled(*qmenu, "From Other Items");
  ASSERT_NE(shownHeader, nullptr);
  EXPECT_FALSE(shownHeader->isEnabled());
  // Pixel sizes are compared through toQFont of the 11-point menu font, so the Qt action carries
  // the same converted font that the attributed title used.
  EXPECT_EQ(shownHeader->font().pixelSize(), toQFont(Font::menuFont(11)).pixelSize());
  EXPECT_TRUE(actionTitled(*qmenu, "Paris")->isEnabled());
}

TEST(Menu, KeyEquivalentsRunTheEnabledItemAndShowOnTheQtAction) {
  Shown shown;
  auto menu = std::make_shared<Menu>();
  auto sub = std::make_shared<Menu>();
  int nexts = 0;
  bool hasPins = false;
  auto next = std::make_shared<MenuItem>("Next Pin", [&nexts](MenuItem&) { ++nexts; }, "n");
  next->setValidation([&hasPins](MenuItem&) { return hasPins; });
  sub->addItem(next);
  auto holder = menu->addItemWithTitle("Map");
  holder->setSubmenu(sub);
  // Setting the submenu makes sub the item's menu, and the top menu can then reach it for key
  // equivalents.
  EXPECT_EQ(next->menu(), sub.get());

  Event key;
  key.type = EventType::keyDown;
  key.modifierFlags = modifierFlag::command;
  key.charactersIgnoringModifiers = "n";
  // The key is sent to the top menu and still finds Next Pin in the submenu; it does not run while
  // validation returns false.
  EXPECT_FALSE(menu->performKeyEquivalent(key));  // disabled by its validation
  hasPins = true;
  EXPECT_TRUE(menu->performKeyEquivalent(key));
  // With shift added, the modifiers no longer match command alone, so nothing runs; nexts stays at
  // the single enabled match.
  key.modifierFlags |= modifierFlag::shift;
  EXPECT_FALSE(menu->performKeyEquivalent(key));
  EXPECT_EQ(nexts, 1);

  Menu::popUp(sub, nullptr, Point{10, 10}, *shown.window.contentView());
  QMenu* qmenu = shownMenu();
  ASSERT_NE(qmenu, nullptr);
  // The command modifier appears as Qt::CTRL in the action's shortcut.
  EXPECT_EQ(actionTitled(*qmenu, "Next Pin")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
}

TEST(Menu, PoppedUpAtAPointOfAViewAndHeardClosing) {
  Shown shown;
  auto menu = std::make_shared<Menu>();
  menu->addItem(std::make_shared<SmartMenuItem>("One", [] {}));
  int closed = 0;
  menu->setDidClose([&closed](Menu&) { ++closed; });
  View& content = *shown.window.contentView();
  // (40, 150) up from the bottom left is (40, 50) from the top left of a 200-high view.
  Menu::popUp(menu, nullptr, Point{40, 150}, content);
  QMenu* qmenu = shownMenu();
  ASSERT_NE(qmenu, nullptr);
  // The view's point, converted to top-left coordinates, is mapped to global coordinates and
  // becomes the menu's top-left.
  EXPECT_EQ(qmenu->pos(), PeerWidget::of(content)->mapToGlobal(QPoint(40, 50)));
  qmenu->close();
  // Closing the QMenu reaches the did-close closure once, before close returns.
  EXPECT_EQ(closed, 1);
}

TEST(Menu, APopUpButtonsListRunsTheWillOpenHookAndShowsWhatItEnabled) {
  Shown shown;
  auto popUp = std::make_shared<PopUpButton>(Rect(10, 10, 150, 30));
  popUp->addItem("City");
  popUp->addItem("Country");
  popUp->menu()->setAutoenablesItems(false);
  int opened = 0;
  popUp->menu()->setWillOpen([&opened](Menu& menu) {
    ++opened;
    menu.items()[1]->setEnabled(false);
  });
  shown.window.contentView()->addSubview(popUp);
  // Both static_casts rely on a PopUpButton's peer being a QComboBox backed by a
  // QStandardItemModel; other types would not be caught by these checks.
  auto* box = static_cast<QComboBox*>(ControlPeer::of(*popUp)->controlWidget());
  auto* model = static_cast<QStandardItemModel*>(box->model());
  // Before the list is shown, the will-open hook has not run, so item 1 is still enabled.
  EXPECT_TRUE(model->item(1)->isEnabled());
  // showPopup runs the will-open hook before the list appears, and the model then mirrors the item
  // it disabled.
  box->showPopup();
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(model->item(1)->isEnabled());
  box->hidePopup();
}
