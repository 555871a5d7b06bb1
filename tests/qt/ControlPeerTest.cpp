// Controls on real Qt widgets under the offscreen platform: sizes measured from the widgets, user
// input (QTest) reaching the views as actions, and values set from code sending none.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "platform/qt/ControlPeer.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorWell.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

using namespace pellora::platform;

namespace {
std::shared_ptr<Button> makeButton(ButtonType type, const std::string& title, ControlSize size = ControlSize::regular) {
  auto button = std::make_shared<Button>();
  button->setButtonType(type);
  button->setTitle(title);
  button->setControlSize(size);
  return button;
}

// A shown window holding the control; the control's widget is what the user touches.
struct Shown {
  Window window{Size{400, 120}};
  // Sizes the control as ControlLooksTest's Shown does and shows the window at once, so the peer
  // and its widget exist before a row runs.
  explicit Shown(const std::shared_ptr<Control>& control) {
    const Size size = control->intrinsicContentSize();
    control->setFrame(Rect(10, 40, size.width > 0 ? size.width : 300, size.height > 0 ? size.height : 30));
    window.contentView()->addSubview(control);
    window.makeKeyAndOrderFront();
  }
  template <typename W>
  W* widget(const Control& control) {
    ControlPeer* peer = ControlPeer::of(control);
    return peer != nullptr ? qobject_cast<W*>(peer->controlWidget()) : nullptr;
  }
};
}  // namespace

TEST(ControlSizes, FollowTheTitleAndTheControlSize) {
  for (ButtonType type : {ButtonType::momentaryPushIn, ButtonType::switchButton, ButtonType::radio}) {
    const Size shortTitle = makeButton(type, "OK")->intrinsicContentSize();
    const Size longTitle = makeButton(type, "Copy Coordinates to All")->intrinsicContentSize();
    // A title about five times longer must add more than 50 points of width while keeping the same
    // height.
    EXPECT_GT(longTitle.width, shortTitle.width + 50) << static_cast<int>(type);
    EXPECT_EQ(longTitle.height, shortTitle.height);
    const Size regular = makeButton(type, "Copy Coordinates", ControlSize::regular)->intrinsicContentSize();
    const Size small = makeButton(type, "Copy Coordinates", ControlSize::small)->intrinsicContentSize();
    const Size mini = makeButton(type, "Copy Coordinates", ControlSize::mini)->intrinsicContentSize();
    EXPECT_GT(regular.width, small.width);
    EXPECT_GT(small.width, mini.width);
    EXPECT_GE(regular.height, small.height);
    EXPECT_GE(small.height, mini.height);
    // Neighbouring sizes may share a height, but regular must be strictly taller than mini.
    EXPECT_GT(regular.height, mini.height);
  }
  // An image beside the title widens the button by about its width.
  auto plain = makeButton(ButtonType::momentaryPushIn, "Delete the selected pins");
  auto withImage = makeButton(ButtonType::momentaryPushIn, "Delete the selected pins");
  // A 16×16 image, so the width must grow by at least 16.
  withImage->setImage(Image::withDrawingHandler(Size{16, 16}, false, [](const Rect&) { return true; }));
  EXPECT_GE(withImage->intrinsicContentSize().width, plain->intrinsicContentSize().width + 16);

  // Input fields take their width from layout and their height from the font.
  auto field = std::make_shared<TextField>();
  auto smallField = std::make_shared<TextField>();
  smallField->setControlSize(ControlSize::small);
  EXPECT_EQ(field->intrinsicContentSize().width, noIntrinsicMetric);
  EXPECT_GT(field->intrinsicContentSize().height, smallField->intrinsicContentSize().height);
  // A label is as wide as its text.
  auto label = std::make_shared<TextField>();
  label->setEditable(false);
  label->setBezeled(false);
  label->setStringValue("Sub-location");
  const double before = label->intrinsicContentSize().width;
  label->setStringValue("Sub-location and city");
  EXPECT_GT(label->intrinsicContentSize().width, before);
  // A pop-up is as wide as its longest item.
  PopUpButton popUp;
  popUp.addItem("City");
  const double narrow = popUp.intrinsicContentSize().width;
  popUp.addItem("A much longer province name");
  EXPECT_GT(popUp.intrinsicContentSize().width, narrow + 50);
}

TEST(ControlSizes, LabelsAndFieldsLineUpOnTheirTextsBaselines) {
  auto label = std::make_shared<TextField>();
  label->setEditable(false);
  label->setBezeled(false);
  label->setStringValue("City");
  label->setControlSize(ControlSize::small);
  auto field = std::make_shared<TextField>();
  Window window(Size{300, 100});
  for (const auto& view : {label, field}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    window.contentView()->addSubview(view);
  }
  // The label has no vertical constraint of its own. Its height position comes only from the
  // baseline constraint against the field, whose top is pinned 10 below the content view's top.
  window.contentView()->addConstraints({label->leftAnchor().constraintEqualTo(window.contentView()->leftAnchor(), 10),
                                        field->leftAnchor().constraintEqualTo(label->rightAnchor(), 8),
                                        field->widthAnchor().constraintEqualToConstant(150),
                                        field->topAnchor().constraintEqualTo(window.contentView()->topAnchor(), 10),
                                        label->firstBaselineAnchor().constraintEqualTo(field->firstBaselineAnchor())});
  window.layoutIfNeeded();
  const auto labelBaseline = label->firstBaselineOffsetFromTop();
  const auto fieldBaseline = field->firstBaselineOffsetFromTop();
  ASSERT_TRUE(labelBaseline && fieldBaseline);
  // The baseline falls in the lower half of the field's measured height.
  EXPECT_GT(*fieldBaseline, field->intrinsicContentSize().height / 2);
  EXPECT_LT(*fieldBaseline, field->intrinsicContentSize().height);
  // y up: the text's baseline is the frame's top less the offset.
  EXPECT_DOUBLE_EQ(label->frame().maxY() - *labelBaseline, field->frame().maxY() - *fieldBaseline);
  // The small label's baseline sits nearer its top than the field's does, so aligning the
  // baselines moves the label's top down.
  EXPECT_NE(label->frame().maxY(), field->frame().maxY()) << "a smaller label sits lower than the field's top";
  // A slider has no text, so it offers no baseline.
  EXPECT_FALSE(std::make_shared<Slider>()->firstBaselineOffsetFromTop().has_value());
}

TEST(ControlSizes, AWindowLaysControlsOutAtTheirMeasuredSizes) {
  auto button = makeButton(ButtonType::momentaryPushIn, "Apply");
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  Window window(Size{300, 100});
  window.contentView()->addSubview(button);
  window.contentView()->addConstraints({button->leftAnchor().constraintEqualTo(window.contentView()->leftAnchor(), 10),
                                        button->topAnchor().constraintEqualTo(window.contentView()->topAnchor(), 10)});
  window.makeKeyAndOrderFront();
  window.layoutIfNeeded();
  auto* push = qobject_cast<QPushButton*>(ControlPeer::of(*button)->controlWidget());
  ASSERT_NE(push, nullptr);
  // The window's layout gives the button its size hint. After the title changes, layoutIfNeeded
  // must refit it to the new hint.
  EXPECT_EQ(push->size(), push->sizeHint());
  button->setTitle("Apply to every selected file");
  window.layoutIfNeeded();
  EXPECT_EQ(push->size(), push->sizeHint());
  EXPECT_EQ(push->text(), "Apply to every selected file");
}

TEST(ControlActions, UserInputSendsOneActionAndCodeNone) {
  // Each row: the control, a change made by code, and the user's gesture on the widget, with a
  // check of what the gesture left in the view.
  struct Row {
    const char* name;
    std::shared_ptr<Control> control;
    std::function<void()> byCode;
    std::function<void(Shown&)> byUser;
  };
  auto push = makeButton(ButtonType::momentaryPushIn, "Apply");
  auto check = makeButton(ButtonType::switchButton, "Check");
  auto radio = makeButton(ButtonType::radio, "Radio");
  auto popUp = std::make_shared<PopUpButton>();
  for (const char* title : {"Sub-Location", "City", "Country"}) popUp->addItem(title);
  // Made with true as its second argument, the button shows a pull-down whose menu leaves out the
  // first item, the title.
  auto pullDown = std::make_shared<PopUpButton>(Rect(), true);
  for (const char* title : {"Actions", "Copy", "Paste"}) pullDown->addItem(title);
  auto segmented = std::make_shared<SegmentedControl>();
  segmented->setSegmentCount(3);
  auto slider = std::make_shared<Slider>();
  auto stepper = std::make_shared<Stepper>();
  auto picker = std::make_shared<DatePicker>();
  picker->setElements(DatePicker::Elements::date);
  auto field = std::make_shared<TextField>();
  auto toggle = std::make_shared<Switch>();
  auto well = std::make_shared<ColorWell>();
  auto combo = std::make_shared<ComboBox>();
  for (const char* item : {"Lisbon", "Porto"}) combo->addItem(item);

  const std::vector<Row> rows = {
      {"push button", push, [&] { push->setTitle("Apply all"); },
       [&](Shown& s) { QTest::mouseClick(s.widget<QPushButton>(*push), Qt::LeftButton); }},
      {"check box", check, [&] { check->setState(ControlStateValue::mixed); },
       [&](Shown& s) {
         QTest::mouseClick(s.widget<QAbstractButton>(*check), Qt::LeftButton);
         // A click on a check box in the mixed state sends it to on.
         EXPECT_EQ(check->state(), ControlStateValue::on) << "mixed goes on";
       }},
      {"radio button", radio, [&] { radio->setState(ControlStateValue::on); },
       [&](Shown& s) {
         QTest::mouseClick(s.widget<QAbstractButton>(*radio), Qt::LeftButton);
         // Clicking a radio that is already on keeps it on, yet still counts as the one user
         // action.
         EXPECT_EQ(radio->state(), ControlStateValue::on) << "an on radio stays on";
         EXPECT_TRUE(s.widget<QAbstractButton>(*radio)->isChecked());
       }},
      {"pop-up", popUp, [&] { popUp->selectItemAtIndex(2); },
       [&](Shown& s) {
         // Up from item 2, selected by code, moves to item 1.
         QTest::keyClick(s.widget<QComboBox>(*popUp), Qt::Key_Up);
         EXPECT_EQ(popUp->indexOfSelectedItem(), 1);
       }},
      {"pull-down", pullDown, [&] { pullDown->selectItemAtIndex(1); },
       [&](Shown& s) {
         QMenu* menu = s.widget<QPushButton>(*pullDown)->menu();
         menu->popup(QPoint(0, 0));
         ASSERT_EQ(menu->actions().size(), 2) << "the first item is the title";
         // Menu action 1 maps to item 2, since item 0 is the title and has no action.
         menu->actions()[1]->trigger();
         menu->hide();
         EXPECT_EQ(pullDown->indexOfSelectedItem(), 2);
       }},
      {"segmented", segmented, [&] { segmented->setSelectedSegment(0); },
       [&](Shown& s) {
         auto buttons = s.widget<QWidget>(*segmented)->findChildren<QToolButton*>();
         ASSERT_EQ(buttons.size(), 3);
         QTest::mouseClick(buttons[2], Qt::LeftButton);
         EXPECT_EQ(segmented->selectedSegment(), 2);
       }},
      {"slider", slider, [&] { slider->setDoubleValue(0.5); },
       [&](Shown& s) {
         QTest::keyClick(s.widget<QSlider>(*slider), Qt::Key_Right);
         // The value moves from 0.5 to 0.51, so one arrow step here is 0.01 and the value is kept
         // as a double.
         EXPECT_DOUBLE_EQ(slider->doubleValue(), 0.51) << "a double, not an integer";
       }},
      {"stepper", stepper, [&] { stepper->setDoubleValue(5); },
       [&](Shown& s) {
         // The first tool button under the stepper raises the value, from 5 to 6.
         QTest::mouseClick(s.widget<QWidget>(*stepper)->findChildren<QToolButton*>()[0], Qt::LeftButton);
         EXPECT_EQ(stepper->doubleValue(), 6);
       }},
      {"date picker", picker, [&] { picker->setDateValue(Date::fromUnixSeconds(86400 * 365)); },
       [&](Shown& s) {
         auto* edit = s.widget<QDateTimeEdit>(*picker);
         edit->setFocus();
         edit->setCurrentSection(QDateTimeEdit::YearSection);
         QTest::keyClick(edit, Qt::Key_Up);
         EXPECT_EQ(edit->date().year(), 1972);
         EXPECT_GT(picker->dateValue(), Date::fromUnixSeconds(86400 * 365));
       }},
      {"text field", field, [&] { field->setStringValue("Lisbon"); },
       [&](Shown& s) {
         auto* edit = s.widget<QLineEdit>(*field);
         edit->setFocus();
         // With the cursor after "Lis", typing x gives "Lisxbon" and the cursor moves to 4.
         // Setting the same string from code must leave the cursor there. The typing and Return
         // together send exactly one action.
         edit->setCursorPosition(3);
         QTest::keyClicks(edit, "x");
         EXPECT_EQ(field->stringValue(), "Lisxbon");
         field->setStringValue("Lisxbon");
         EXPECT_EQ(edit->cursorPosition(), 4) << "the text already shown is not set again";
         QTest::keyClick(edit, Qt::Key_Return);
       }},
      {"switch", toggle, [&] { toggle->setState(ControlStateValue::on); },
       [&](Shown& s) {
         QTest::mouseClick(s.widget<QAbstractButton>(*toggle), Qt::LeftButton);
         // On from code, one click turns the switch off.
         EXPECT_EQ(toggle->state(), ControlStateValue::off);
       }},
      {"colour well", well, [&] { well->setColor(Color{0, 0, 1, 1}); },
       [&](Shown& s) {
         QTest::mouseClick(s.widget<QAbstractButton>(*well), Qt::LeftButton);
         // The click opens the shared QColorDialog on the well's colour. Changing that dialog's
         // colour is what updates the well.
         QColorDialog* panel = sharedColorPanel();
         ASSERT_NE(panel, nullptr);
         EXPECT_EQ(panel->currentColor(), QColor(Qt::blue)) << "the panel opens on the well's colour";
         panel->setCurrentColor(Qt::red);  // as the user picks red in the panel
         panel->hide();
         EXPECT_EQ(well->color(), (Color{1, 0, 0, 1}));
       }},
      {"combo box", combo, [&] { combo->selectItemAtIndex(0); },
       [&](Shown& s) {
         // Return in the combo box's line edit commits the item selected by code.
         QTest::keyClick(s.widget<QComboBox>(*combo)->lineEdit(), Qt::Key_Return);
         EXPECT_EQ(combo->stringValue(), "Lisbon");
       }},
  };
  // Each row resets its counter. It then requires no action after the code change and exactly one
  // after the gesture.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    int actions = 0;
    row.control->setAction([&actions](Control&) { ++actions; });
    Shown shown(row.control);
    row.byCode();
    EXPECT_EQ(actions, 0);
    row.byUser(shown);
    EXPECT_EQ(actions, 1);
  }
}

// A segmented control holding the keyboard: Left and Right select the neighbouring segment and
// send the action, as a click does; past either end, or with a modifier, nothing changes.
TEST(ControlActions, LeftAndRightMoveTheSelectedSegment) {
  auto segmented = std::make_shared<SegmentedControl>();
  segmented->setSegmentCount(3);
  segmented->setSelectedSegment(0);
  std::vector<int> sent;
  segmented->setAction([&sent](Control& control) { sent.push_back(static_cast<SegmentedControl&>(control).selectedSegment()); });
  Shown shown(segmented);
  QWidget* widget = shown.widget<QWidget>(*segmented);
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(widget->focusPolicy() & Qt::TabFocus) << "Tab reaches it";
  // Starting from segment 0: Right→1, Right→2, Right past the end does nothing, Shift+Left is
  // ignored, Left→1, Left→0, and Left past the start does nothing. The sends are therefore 1, 2,
  // 1, 0.
  const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
      {Qt::Key_Right, Qt::NoModifier}, {Qt::Key_Right, Qt::NoModifier}, {Qt::Key_Right, Qt::NoModifier},
      {Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Left, Qt::NoModifier}, {Qt::Key_Left, Qt::NoModifier},
      {Qt::Key_Left, Qt::NoModifier}};
  for (const auto& [key, modifiers] : keys) QTest::keyClick(widget, key, modifiers);
  EXPECT_EQ(sent, (std::vector<int>{1, 2, 1, 0}));
  EXPECT_EQ(segmented->selectedSegment(), 0);
  // The selection of segment 0 reached by keys is also shown as the first tool button being
  // checked.
  EXPECT_TRUE(shown.widget<QWidget>(*segmented)->findChildren<QToolButton*>()[0]->isChecked());
}

TEST(ControlActions, AMixedCheckBoxNeverCyclesThroughMixed) {
  auto check = makeButton(ButtonType::switchButton, "Check");
  check->setState(ControlStateValue::mixed);
  Shown shown(check);
  auto* box = shown.widget<QAbstractButton>(*check);
  std::vector<ControlStateValue> states;
  for (int i = 0; i < 4; ++i) {
    QTest::mouseClick(box, Qt::LeftButton);
    // The clicks go mixed→on→off→on→off: mixed is only ever reached from code.
    states.push_back(check->state());
  }
  EXPECT_EQ(states, (std::vector<ControlStateValue>{ControlStateValue::on, ControlStateValue::off,
                                                    ControlStateValue::on, ControlStateValue::off}));
}

TEST(ControlActions, TheDatePickerShowsDatesBeforeQtsDefaultMinimum) {
  auto picker = std::make_shared<DatePicker>();
  // -15e9 seconds is about 475 years before the epoch, well before the earliest date a
  // QDateTimeEdit allows by default.
  const Date early = Date::fromUnixSeconds(-15000000000.0);  // in 1494
  picker->setDateValue(early);
  Shown shown(picker);
  auto* edit = shown.widget<QDateTimeEdit>(*picker);
  EXPECT_EQ(edit->dateTime().date().year(), 1494);
  EXPECT_EQ(picker->dateValue(), early);
}

TEST(ControlPeers, AChangeOfKindBringsTheWidgetThatShowsIt) {
  auto field = std::make_shared<TextField>();
  field->setEditable(false);
  field->setBezeled(false);
  field->setStringValue("Lisbon");
  Shown shown(field);
  // A non-editable, unbezeled field starts as a QLabel. Turning it into an editable, bezeled field
  // replaces that widget under the same peer.
  EXPECT_NE(shown.widget<QLabel>(*field), nullptr);
  field->setEditable(true);
  field->setBezeled(true);
  // The old label is deleted through a posted deferred delete. Flushing those events is needed
  // before checking that no QLabel is left among the peer's children.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto* edit = shown.widget<QLineEdit>(*field);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "Lisbon");
  EXPECT_EQ(ControlPeer::of(*field)->findChildren<QLabel*>().size(), 0) << "the label is gone";
}

// A control shown by one of two kinds, as a field by `plain` and another by `framed`, whose end of
// editing changes it again (or lets it go). The kinds record any widget they are asked to show
// that they did not make.
class Switching : public TextField {
 public:
  // Decides which of the two test kinds claims the control.
  bool framed = false;
  // When set, leaving() removes the control from its superview, which drops the last strong
  // reference.
  bool letGo = false;
  int left = 0;
  // Called from the widget's focus-out. It counts the call and changes the text colour, itself a
  // change that reaches the peer, while a widget swap may be under way.
  void leaving() {
    ++left;
    setTextColor(Color::systemRedColor());
    if (letGo) removeFromSuperview();  // the window held the last reference
  }
};

// When focus leaves, a QLineEdit subclass calls back into its control through a weak pointer, so a
// control already destroyed is not touched. The cast assumes the control is a Switching.
class LeavingEdit : public QLineEdit {
 public:
  std::weak_ptr<Control> control;

 protected:
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    if (auto held = std::static_pointer_cast<Switching>(control.lock())) held->leaving();
  }
};

// A kind that claims Switching controls whose framed flag matches its own. It names each widget it
// makes after itself, and show records any widget handed to it with another name. connect only
// stores the weak control pointer the widget calls back through.
class SwitchingKind : public ControlKind {
 public:
  SwitchingKind(bool framed, std::vector<std::string>& foreign) : framed_(framed), foreign_(foreign) {}
  bool handles(const Control& control) const override {
    const auto* switching = dynamic_cast<const Switching*>(&control);
    return switching != nullptr && switching->framed == framed_;
  }
  QWidget* make(const Control&) const override {
    auto* edit = new LeavingEdit;
    edit->setObjectName(name());
    return edit;
  }
  void show(QWidget& widget, const Control&) const override {
    if (widget.objectName() != name()) foreign_.push_back(widget.objectName().toStdString() + " shown as " + name().toStdString());
  }
  void connect(QWidget& widget, const std::weak_ptr<Control>& control) const override {
    static_cast<LeavingEdit&>(widget).control = control;
  }

 private:
  QString name() const { return framed_ ? "framed" : "plain"; }
  const bool framed_;
  std::vector<std::string>& foreign_;
};

TEST(ControlPeers, AControlChangedOrLetGoByLosingTheKeyboardWhileItsWidgetIsReplacedStaysWhole) {
  // Both are static. Registration then runs once however often the test runs, and foreign outlives
  // the test body, as the registered kinds hold a reference to it.
  static std::vector<std::string> foreign;
  static const bool added = [] {
    ControlKind::add(std::make_unique<SwitchingKind>(false, foreign));
    ControlKind::add(std::make_unique<SwitchingKind>(true, foreign));
    return true;
  }();
  ASSERT_TRUE(added);
  for (const bool letGo : {false, true}) {
    SCOPED_TRACE(letGo);
    foreign.clear();
    auto control = std::make_shared<Switching>();
    control->letGo = letGo;
    Shown shown(control);
    // Somewhere for the keyboard to go when the widget is hidden.
    auto other = std::make_shared<TextField>(Rect(10, 80, 200, 24));
    shown.window.contentView()->addSubview(other);
    // Qt gives focus only within the active window, so the test waits for activation before
    // setFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(WindowHost::of(shown.window)));  // Qt focuses in the active window only
    auto* edit = shown.widget<QLineEdit>(*control);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    const std::weak_ptr<Switching> weak = control;
    Switching* raw = control.get();
    // Dropping the test's strong reference leaves the window as the only owner. raw is used
    // afterwards only in the case where the control is not let go.
    control.reset();

    // Flipping framed hands the control to the framed kind. The colour change then makes the peer
    // rebuild the widget and delete the focused plain edit, whose focus-out runs leaving() during
    // the swap.
    raw->framed = true;
    raw->setTextColor(Color::systemBlueColor());  // the old widget goes while it has the keyboard
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // No widget may be shown by a kind that did not make it, which would happen if the old edit
    // were shown by the new kind.
    EXPECT_EQ(foreign, std::vector<std::string>{});
    // The control is destroyed only when leaving() removed it from the window.
    EXPECT_EQ(weak.expired(), letGo);
    if (!letGo) {
      auto* now = shown.widget<QLineEdit>(*raw);
      ASSERT_NE(now, nullptr);
      EXPECT_EQ(now->objectName(), "framed");
      // leaving() ran exactly once, and the red colour it set during the swap won over the blue
      // colour that caused the swap.
      EXPECT_EQ(raw->left, 1);
      EXPECT_EQ(raw->textColor(), Color::systemRedColor());
    }
  }
}

// A pop-up and a combo box laid out wider than their text keep that width once the event loop has
// run (Qt fits such boxes to their items a moment after getting them), and typed text has room.
TEST(ControlPeers, PopUpsAndComboBoxesKeepTheWidthLayoutGaveThem) {
  auto popUp = std::make_shared<PopUpButton>();
  popUp->addItem("Spain");
  popUp->addItem("Portugal");
  auto combo = std::make_shared<ComboBox>();
  combo->addItem("Spain");
  combo->addItem("Portugal");
  for (const std::shared_ptr<Control>& control : std::vector<std::shared_ptr<Control>>{popUp, combo}) {
    Shown shown(control);
    const double fitting = control->intrinsicContentSize().width;
    // A 320-wide frame, wider than the width the items need.
    control->setFrame(Rect(10, 40, 320, control->frame().height()));
    auto* box = shown.widget<QComboBox>(*control);
    ASSERT_NE(box, nullptr);
    // The long text is typed into the editable combo box only, to check later that the line edit
    // leaves it room.
    if (box->isEditable()) QTest::keyClicks(box->lineEdit(), "PortuSpaingal");
    box->adjustSize();  // what Qt's own timer does once the items have come
    // Runs the event loop in 20 ms slices for 500 ms, so any deferred resize of the box gets its
    // chance to run.
    QDeadlineTimer deadline(500);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(box->width(), 320);
    // The box must fill exactly its peer's rectangle, with no fitting of its own.
    EXPECT_EQ(box->geometry(), ControlPeer::of(*control)->rect());
    EXPECT_LT(fitting, 300) << "the fitting width still follows the items";
    if (box->isEditable()) {
      EXPECT_EQ(box->lineEdit()->text(), "PortuSpaingal");
      // The line edit must be wider than the typed text by more than 8 pixels.
      EXPECT_GT(box->lineEdit()->width(), box->lineEdit()->fontMetrics().horizontalAdvance("PortuSpaingal") + 8);
    }
  }
}
