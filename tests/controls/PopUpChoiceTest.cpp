// Enumerations chosen through pop-up, pull-down and segmented controls on real widgets: the
// variable reaches the control at activation and on each change, and the user's choice reaches
// the variable; menus bring their items up to date as they open.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <optional>

#include "platform/qt/ControlPeer.h"
#include "platform/ui/Window.h"
#include "toolkit/bricks/BricksFactory.h"
#include "toolkit/bricks/BuildDirectivesCore.h"
#include "toolkit/bricks/Assembly.h"
#include "toolkit/bricks/PopupButtonWithEnum.h"
#include "toolkit/variables/StraightReadWriteVariable.h"

using namespace pellora;
using namespace pellora::platform;

namespace {
// The raw values differ from the order the configurator shows the cases in, so tests can tell a
// menu index from a raw value.
enum class Level { item = 0, sublocation = 1, province = 2, country = 3, city = 4 };
}  // namespace

template <>
struct pellora::RawRepresentation<Level> {
  using RawValue = int;
  static RawValue rawValue(Level level) { return static_cast<int>(level); }
  static std::optional<Level> fromRawValue(RawValue raw) {
    // Only raw values 0 through 4 map to a case; for example, 5 gives nullopt. The segmented
    // test's death at segment 5 relies on that.
    return raw >= 0 && raw <= 4 ? std::optional(static_cast<Level>(raw)) : std::nullopt;
  }
};

namespace {
// The cases in the order the program's stepper pop-up shows them: raw values 0, 1, 4, 2, 3.
class LevelConfigurator : public EnumPopupButtonConfigurator<Level> {
 public:
  // City, raw value 4, is added third, so it takes menu index 2.
  void configure(PopUpButtonBrickBinding<Level>& binding) override {
    binding.addItem("Item", Level::item);
    binding.addItem("Sub-Location", Level::sublocation);
    binding.addItem("City", Level::city);
    binding.addItem("Province", Level::province);
    binding.addItem("Country", Level::country);
  }
};

// Shows its window on construction. show places a control at (10, 60), using its positive
// intrinsic dimensions or else 300 by 30, then returns its native widget cast to W; qobject_cast
// yields null when the widget is not a W.
struct Shown {
  Window window{Size{400, 160}};
  Shown() { window.makeKeyAndOrderFront(); }
  template <typename W>
  W* show(const std::shared_ptr<Control>& control) {
    control->setTranslatesAutoresizingMaskIntoConstraints(true);
    const Size size = control->intrinsicContentSize();
    control->setFrame(Rect(10, 60, size.width > 0 ? size.width : 300, size.height > 0 ? size.height : 30));
    window.contentView()->addSubview(control);
    return qobject_cast<W*>(ControlPeer::of(*control)->controlWidget());
  }
};

template <typename T>
std::shared_ptr<StraightReadWriteVariable<T>> variableOf(T value) {
  return std::make_shared<StraightReadWriteVariable<T>>(value);
}
}  // namespace

TEST(PopUpChoice, TheDirectiveSelectsTheVariablesCaseAndTheUsersChoiceWritesIt) {
  auto level = variableOf(Level::city);
  std::vector<Level> heard;
  // Records every value written to the variable, so the re-selection below can be counted.
  level->addColdListener([&heard](const Level& value) { heard.push_back(value); });
  auto assembly = build({BuildDirectivesNamespace::PopupButtonWithEnum<Level>::make(
      level, std::make_shared<LevelConfigurator>())});
  auto popUp = std::dynamic_pointer_cast<PopUpButtonBrick>(assembly->views.at(0));
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->itemTitles(), (std::vector<std::string>{"Item", "Sub-Location", "City", "Province", "Country"}));
  assembly->activate();
  // The variable holds city, so activation selects menu index 2, not the raw value 4.
  EXPECT_EQ(popUp->indexOfSelectedItem(), 2) << "the item tagged 4, third in the menu";

  Shown shown;
  auto* box = shown.show<QComboBox>(popUp);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->currentText(), "City");
  // The down key moves the native combo box to the next item, Province. The choice is written back
  // to the variable and the brick at once.
  QTest::keyClick(box, Qt::Key_Down);
  EXPECT_EQ(level->value(), Level::province);
  EXPECT_EQ(popUp->titleOfSelectedItem(), "Province");

  // Choosing the item already shown assigns its case again: every listener hears it.
  heard.clear();
  box->showPopup();
  // Confirming the item already current writes it again: the listener hears province even though
  // the value does not change.
  QTest::keyClick(box->view(), Qt::Key_Return);
  EXPECT_EQ(heard, std::vector<Level>{Level::province});

  // A change to the variable moves the native box without any user action.
  level->setValue(Level::item);
  EXPECT_EQ(box->currentText(), "Item") << "follows the variable";
}

TEST(PopUpChoice, AValueWithoutItemLeavesNoSelectionAndTheIntBindingSelectsByTag) {
  auto popUp = std::make_shared<PopUpButtonBrick>();
  auto level = variableOf(Level::country);
  auto binding = popUp->bind(AnyReadWriteVariable<Level>(level));
  binding->addItem("Item", Level::item);
  binding->addItem("City", Level::city);
  binding->activate();
  // Country has no item in this menu, so activation selects nothing and the index is -1.
  EXPECT_EQ(popUp->indexOfSelectedItem(), -1);

  auto number = variableOf(7);
  auto plain = std::make_shared<PopUpButtonBrick>();
  for (int tag : {3, 7}) plain->addItem("Tag " + std::to_string(tag))->setTag(tag);
  // The int binding selects the item whose tag equals the variable. 7 selects the second item,
  // "Tag 7", and setting 3 moves the selection to "Tag 3".
  std::make_shared<PopUpButtonBrickSimpleIntBinding>(plain, AnyReadWriteVariable<int>(number))->activate();
  EXPECT_EQ(plain->titleOfSelectedItem(), "Tag 7");
  number->setValue(3);
  EXPECT_EQ(plain->titleOfSelectedItem(), "Tag 3");

  // Without a pop-up nothing is added.
  PopUpButtonBrickBinding<Level> alone(nullptr, AnyReadWriteVariable<Level>(level));
  // A binding built with a null pop-up returns nullptr from addItem.
  EXPECT_EQ(alone.addItem("Item", Level::item), nullptr);
}

TEST(PopUpChoice, OpeningTheListRunsThePressClosureAndTheItemsUpdatesWhichDecideEnabling) {
  auto popUp = std::make_shared<PopUpButtonBrick>();
  int presses = 0;
  // Must run exactly once when the list opens, as the count after showPopup requires.
  popUp->buttonPressFunction = [&presses] { ++presses; };
  popUp->menu()->addItem(std::make_shared<SmartMenuItem>("Always", [] {}));
  // Nothing would enable it again: the platform leaves the items to their update closures.
  popUp->menu()->addItem(std::make_shared<SmartMenuItem>("Never", [] {}, [](SmartMenuItem& item) {
    item.setEnabled(false);
  }));
  popUp->itemsDidChange();
  Shown shown;
  auto* box = shown.show<QComboBox>(popUp);
  box->showPopup();
  EXPECT_EQ(presses, 1);
  // Each native row's enabled state follows its item's update closure as it stood when the list
  // opened.
  auto* model = static_cast<QStandardItemModel*>(box->model());
  EXPECT_TRUE(model->item(0)->isEnabled());
  EXPECT_FALSE(model->item(1)->isEnabled());
  box->hidePopup();
}

TEST(PopUpChoice, APullDownUpdatesItsSubmenusDepthFirstAndPressesOncePerMenu) {
  auto pullDown = std::make_shared<PullDownButtonBrick>();
  std::vector<std::string> order;
  int presses = 0;
  pullDown->buttonPressFunction = [&presses] { ++presses; };
  auto logged = [&order](const std::string& name) {
    // Every item made here logs its name from its update closure, which records the order in which
    // items are brought up to date.
    return std::make_shared<SmartMenuItem>(name, [] {}, [&order, name](SmartMenuItem&) { order.push_back(name); });
  };
  // Added without a logging closure, so "Actions" does not appear in the order checked below.
  pullDown->addItem("Actions");
  for (const std::string group : {"A", "B"}) {
    auto holder = logged(group);
    auto submenu = std::make_shared<Menu>();
    submenu->addItem(logged(group + "1"));
    submenu->addItem(logged(group + "2"));
    holder->setSubmenu(submenu);
    pullDown->addItem(holder);
  }
  pullDown->addItem(logged("C"));

  Shown shown;
  auto* button = shown.show<QPushButton>(pullDown);
  QMenu* menu = button->menu();
  menu->popup(QPoint(0, 0));
  // The press closure runs once per menu brought up to date: the top menu and the menus of A and
  // B.
  EXPECT_EQ(presses, 3) << "the top menu and its two submenus";
  // Each holder is updated before its submenu's items, and a whole submenu before the next
  // top-level item: depth first.
  EXPECT_EQ(order, (std::vector<std::string>{"A", "A1", "A2", "B", "B1", "B2", "C"}));
  menu->hide();
}

TEST(SegmentedChoice, TheFactoryReportsTheSelectedIndexAndTheBindingWritesItsCase) {
  auto container = std::make_shared<View>(Rect(0, 0, 400, 100));
  auto factory = BricksFactory::make();
  factory->setContainerView(container.get());
  factory->setElementCreationTarget(container.get());
  std::vector<int> reported;
  // The closure receives the segment index; it is not told the segment's tag.
  auto segmented = factory->segmentedControl({"Items", "Map", "Text"}, [&reported](int index) { reported.push_back(index); },
                                             nullptr);
  ASSERT_EQ(segmented->segmentCount(), 3);
  EXPECT_EQ(segmented->labelForSegment(2), "Text");
  EXPECT_EQ(segmented->superview(), container.get());
  EXPECT_EQ(segmented->segmentStyle(), SegmentStyle::capsule);
  // Tags 10 to 12 differ from the indices 0 to 2, so the report shows which one the factory
  // passes.
  for (int i = 0; i < 3; ++i) segmented->setTag(10 + i, i);

  Shown shown;
  // Taken out of the factory's container so show can add it to the window.
  segmented->removeFromSuperview();
  auto* row = shown.show<QWidget>(segmented);
  auto buttons = row->findChildren<QToolButton*>();
  ASSERT_EQ(buttons.size(), 3);
  QTest::mouseClick(buttons[2], Qt::LeftButton);
  // A selection made in code must not reach the closure; only the click on segment 2 is reported.
  segmented->setSelectedSegment(0);
  EXPECT_EQ(reported, std::vector<int>{2}) << "the index, not the tag; a selection from code reports nothing";

  // Bound: segment i carries tag i and stands for the case with raw value i.
  auto level = variableOf(Level::province);
  auto bound = std::make_shared<SegmentedControlBrick>();
  bound->setSegmentCount(5);
  // Each segment's tag equals its index, which the binding reads as a raw value.
  for (int i = 0; i < 5; ++i) bound->setTag(i, i);
  std::make_shared<SegmentedControlBrickBinding<Level>>(bound, AnyReadWriteVariable<Level>(level))->activate();
  // Province has raw value 2, so segment 2 is selected on activation.
  EXPECT_EQ(bound->selectedSegment(), 2);
  auto* boundRow = shown.show<QWidget>(bound);
  // Clicking the fifth segment gives raw value 4, which is city.
  QTest::mouseClick(boundRow->findChildren<QToolButton*>()[4], Qt::LeftButton);
  EXPECT_EQ(level->value(), Level::city);
  level->setValue(Level::sublocation);
  EXPECT_EQ(bound->selectedSegment(), 1);

  // An index for which the enumeration has no case is a programming error.
  bound->setSegmentCount(6);
  // Segment 5 maps to raw value 5, for which fromRawValue returns nullopt, so the user's selection
  // must stop the process with this message.
  EXPECT_DEATH(bound->userSelectedSegment(5), "no case for segment 5");
}
