// Combo boxes on real widgets: the list's rows styled per item while the box's own list is open,
// two boxes opened one after the other each keeping their own list, the string binding both ways;
// the fake combo box's proposal menu, its fonts, its placement and its binding.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

#include "platform/qt/ControlPeer.h"
#include "platform/qt/QtConversions.h"
#include "platform/ui/Window.h"
#include "toolkit/bricks/ComboBoxBrick.h"
#include "toolkit/bricks/FakeComboBoxButton.h"
#include "toolkit/variables/StraightReadWriteVariable.h"

using namespace pellora;
using namespace pellora::platform;

namespace {
// Opens a 400 by 200 window at construction. show gives a control its intrinsic size, or 200 by 30
// where that is not positive, places it at x 10 and the given y, and returns the Qt widget behind
// it.
struct Shown {
  Window window{Size{400, 200}};
  Shown() { window.makeKeyAndOrderFront(); }
  template <typename W>
  W* show(const std::shared_ptr<Control>& control, double y = 100) {
    const Size size = control->intrinsicContentSize();
    control->setFrame(Rect(10, y, size.width > 0 ? size.width : 200, size.height > 0 ? size.height : 30));
    window.contentView()->addSubview(control);
    // qobject_cast yields null when the control's widget is not a W.
    return qobject_cast<W*>(ControlPeer::of(*control)->controlWidget());
  }
};

std::shared_ptr<ComboBoxBrick> boxWith(std::initializer_list<ComboBoxBrick::Item> items) {
  auto box = std::make_shared<ComboBoxBrick>();
  for (const auto& item : items) box->addItem(item);
  return box;
}

// The static cast relies on the combo box keeping QComboBox's default model, a QStandardItemModel.
QStandardItemModel* rowsOf(QComboBox* box) { return static_cast<QStandardItemModel*>(box->model()); }

// The first visible top-level menu, or null when none is shown.
QMenu* shownMenu() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* menu = qobject_cast<QMenu*>(widget); menu != nullptr && menu->isVisible()) return menu;
  }
  return nullptr;
}
}  // namespace

TEST(ComboBox, TheOpenListDrawsDisabledAndSpecialItemsInTheirOwnColoursAndFonts) {
  // As the checks below show, the third field decides whether an item can be chosen, and the
  // fourth marks it special, drawn in the selected-control colour.
  auto box = boxWith({{"Paris", "paris", true, false}, {"Recent", "header", false, false}, {"Lyon", "lyon", true, true}});
  Shown shown;
  auto* widget = shown.show<QComboBox>(box);
  // isPopupOpen follows the list: false before showPopup, true while it is shown, false after
  // hidePopup.
  EXPECT_FALSE(box->isPopupOpen);
  widget->showPopup();
  EXPECT_TRUE(box->isPopupOpen);
  auto* rows = rowsOf(widget);
  ASSERT_EQ(rows->rowCount(), 3);

  struct Row {
    int row;
    Color colour;
    int pixelSize;
    bool choosable;
  };
  // Regular rows are drawn in the control text colour at 13 pixels, the disabled row greyed at 11
  // and not choosable, and the special row in the selected colour at 13.
  for (const Row& expected : {Row{0, Color::controlTextColor(), 13, true},
                              Row{1, Color::disabledControlTextColor(), 11, false},
                              Row{2, Color::selectedControlColor(), 13, true}}) {
    QStandardItem* row = rows->item(expected.row);
    EXPECT_EQ(row->foreground().color(), toQColor(expected.colour)) << expected.row;
    EXPECT_EQ(row->font().pixelSize(), expected.pixelSize) << expected.row;
    EXPECT_EQ(row->isEnabled(), expected.choosable) << expected.row;
  }
  widget->hidePopup();
  EXPECT_FALSE(box->isPopupOpen);

  box->userChoseItemAtIndex(1);
  EXPECT_EQ(box->stringValue(), "") << "a disabled item cannot be chosen";
  box->userChoseItemAtIndex(2);
  EXPECT_EQ(box->stringValue(), "Lyon");

  // A small box draws its disabled items at mini size.
  box->setControlSize(ControlSize::small);
  // At small size every row drops one step: regular rows to 11 pixels and the disabled row to 9.
  widget->showPopup();
  EXPECT_EQ(rows->item(1)->font().pixelSize(), 9);
  EXPECT_EQ(rows->item(0)->font().pixelSize(), 11);
  widget->hidePopup();

  // The list asks only for rows it was told of: any other row is a programming error.
  EXPECT_DEATH(box->strongDataSourceLink->objectValueForItem(*box, 3), "row 3 is not in the list");
}

TEST(ComboBox, TwoBoxesOpenedOneAfterTheOtherEachKeepTheirOwnList) {
  // Nice is not choosable and Oslo is special, so the styling of each list can be told apart.
  auto first = boxWith({{"Paris", "", true, false}, {"Lyon", "", true, false}, {"Nice", "", false, false}});
  auto second = boxWith({{"Oslo", "", true, true}});
  Shown shown;
  auto* firstWidget = shown.show<QComboBox>(first, 140);
  // Placed at different heights, 140 and 60, so that the two 30-point boxes do not overlap.
  auto* secondWidget = shown.show<QComboBox>(second, 60);

  firstWidget->showPopup();
  EXPECT_TRUE(first->isPopupOpen);
  EXPECT_FALSE(second->isPopupOpen) << "the other box's list is none of its business";
  firstWidget->hidePopup();
  secondWidget->showPopup();
  EXPECT_FALSE(first->isPopupOpen);
  EXPECT_TRUE(second->isPopupOpen);
  // Each list shows its own rows, styled by its own box, whatever their count.
  ASSERT_EQ(rowsOf(secondWidget)->rowCount(), 1);
  EXPECT_EQ(rowsOf(secondWidget)->item(0)->foreground().color(), toQColor(Color::selectedControlColor()));
  ASSERT_EQ(rowsOf(firstWidget)->rowCount(), 3);
  EXPECT_FALSE(rowsOf(firstWidget)->item(2)->isEnabled());
  // Return in the second list chooses its current row, Oslo, and closes that list; the first box
  // stays empty.
  QTest::keyClick(secondWidget->view(), Qt::Key_Return);
  EXPECT_EQ(second->stringValue(), "Oslo");
  EXPECT_EQ(first->stringValue(), "");
  EXPECT_FALSE(second->isPopupOpen);
}

TEST(ComboBox, TheBindingWritesEveryTypedChangeAndChosenProposalAndShowsTheVariable) {
  auto box = boxWith({{"Lisbon", "", true, false}, {"Porto", "", true, false}});
  auto city = std::make_shared<StraightReadWriteVariable<std::string>>("Faro");
  std::vector<std::string> written;
  city->addColdListener([&written](const std::string& value) { written.push_back(value); });
  // Activating shows the variable's value, Faro, in the editor.
  std::make_shared<ComboBoxBrickBinding>(box, AnyReadWriteVariable<std::string>(city))->activate();
  Shown shown;
  auto* widget = shown.show<QComboBox>(box);
  EXPECT_EQ(widget->lineEdit()->text(), "Faro");

  widget->lineEdit()->setFocus();
  widget->lineEdit()->end(false);
  // Typed at the end of Faro, each key writes the whole text at once.
  QTest::keyClicks(widget->lineEdit(), "!?");
  EXPECT_EQ(written, (std::vector<std::string>{"Faro!", "Faro!?"}));
  EXPECT_EQ(widget->lineEdit()->cursorPosition(), 6) << "the echo leaves the caret where it was";

  widget->showPopup();
  // Down then Return in the open list chooses Porto.
  QTest::keyClick(widget->view(), Qt::Key_Down);
  QTest::keyClick(widget->view(), Qt::Key_Return);
  EXPECT_EQ(city->value(), "Porto") << "a chosen proposal is the new text";

  // A change from code reaches the editor's text.
  city->setValue("Braga");
  EXPECT_EQ(widget->lineEdit()->text(), "Braga");
  // removeAllItems empties the widget's list too.
  box->removeAllItems();
  EXPECT_EQ(widget->count(), 0);
}

TEST(FakeComboBox, ProposalsWriteTheVariableOrRunTheirOwnActionInTheSizesFont) {
  auto value = std::make_shared<StraightReadWriteVariable<std::string>>("");
  auto directive = BuildDirectivesNamespace::FakeComboBoxButton::make(AnyReadWriteVariable<std::string>(value));
  // buildLeaf returns the button together with a binding, which is activated below.
  const BuiltView built = directive->buildLeaf();
  auto button = std::static_pointer_cast<FakeComboBoxButtonBrick>(built.view);
  EXPECT_EQ(button->bezelStyle(), BezelStyle::pushDisclosure);
  EXPECT_EQ(button->title(), "");
  built.binding->activate();

  int custom = 0;
  // Items take the control size current when they are added: a regular item has no attributed
  // title, a small one gets 11 points and a mini one 9.
  auto regular = button->addItem("Paris");
  EXPECT_FALSE(regular->attributedTitle().has_value()) << "regular size keeps the menu's own font";
  button->small();
  auto small = button->addItem("Lyon");
  ASSERT_TRUE(small->attributedTitle().has_value());
  EXPECT_EQ(small->attributedTitle()->runs().front().font.pointSize, 11);
  button->mini();
  // An item with its own closure runs that closure when chosen instead of writing the variable.
  EXPECT_EQ(button->addItem("Nice", [&custom] { ++custom; })->attributedTitle()->runs().front().font.pointSize, 9);

  // Clicking pops the menu up with its top left at the button's bounds origin.
  Shown shown;
  auto* widget = shown.show<QPushButton>(button);
  // A left click on the button's widget shows its menu.
  QTest::mouseClick(widget, Qt::LeftButton);
  QMenu* menu = shownMenu();
  ASSERT_NE(menu, nullptr);
  auto* peer = PeerWidget::of(*button);
  // The menu's position is the button's bounds origin, mapped through the peer widget into global
  // screen coordinates.
  EXPECT_EQ(menu->pos(), peer->mapToGlobal(peer->widgetPoint(button->bounds().origin).toPoint()));
  ASSERT_EQ(menu->actions().size(), 3);
  // The Lyon item, added at small size, keeps its 11-point font in the Qt menu.
  EXPECT_EQ(menu->actions()[1]->font().pixelSize(), 11);
  menu->actions()[1]->trigger();
  EXPECT_EQ(value->value(), "Lyon");
  menu->actions()[2]->trigger();
  EXPECT_EQ(custom, 1);
  EXPECT_EQ(value->value(), "Lyon") << "a custom action runs alone";
  // Closed so that shownMenu finds nothing later.
  menu->close();

  // Out of a window there is nothing to pop up at.
  button->removeFromSuperview();
  button->showMenu();
  EXPECT_EQ(shownMenu(), nullptr);
}
