// One focus model under Qt: the widget Qt focuses is our first responder and back, Tab follows
// our key-view loop, Return and Escape reach the default and cancel buttons from a focused field,
// and pointer moves over the window reach tracking areas.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QWheelEvent>
#include <set>

#include "PictureProbe.h"
#include "platform/qt/ControlPeer.h"
#include "platform/qt/FocusFrame.h"
#include "platform/qt/QtFocusResponder.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

using namespace pellora::platform;

namespace {
struct Form {
  Window window{Size{300, 200}};
  std::shared_ptr<TextField> name = field(10, 160);
  std::shared_ptr<TextField> city = field(10, 120);
  std::shared_ptr<Button> ok = button("OK", "\r", 200, 20);
  std::shared_ptr<Button> cancel = button("Cancel", "\x1b", 100, 20);
  std::vector<std::string> heard;

  Form() {
    window.makeKeyAndOrderFront();
    // Qt gives focus in the active window only.
    EXPECT_TRUE(QTest::qWaitForWindowActive(WindowHost::of(window)));
  }

  std::shared_ptr<TextField> field(double x, double y) {
    auto made = std::make_shared<TextField>(Rect(x, y, 200, 24));
    made->setAction([this](Control&) { heard.push_back("return"); });
    window.contentView()->addSubview(made);
    return made;
  }
  std::shared_ptr<Button> button(const std::string& title, const std::string& key, double x, double y) {
    auto made = std::make_shared<Button>(Rect(x, y, 80, 30));
    made->setTitle(title);
    made->setKeyEquivalent(key);
    made->setAction([this, title](Control&) { heard.push_back(title); });
    window.contentView()->addSubview(made);
    return made;
  }
  // A check box, a radio button and three segments (the first selected), below the fields.
  struct Choices {
    std::shared_ptr<Button> check, radio;
    std::shared_ptr<SegmentedControl> segments;
  };
  Choices addChoices() {
    Choices made{button("Check", "", 10, 80), button("Radio", "", 110, 80),
                 std::make_shared<SegmentedControl>(Rect(10, 50, 160, 24))};
    made.check->setButtonType(ButtonType::switchButton);
    made.radio->setButtonType(ButtonType::radio);
    made.segments->setSegmentCount(3);
    for (int i = 0; i < 3; ++i) made.segments->setLabel("S" + std::to_string(i), i);
    made.segments->setSelectedSegment(0);
    window.contentView()->addSubview(made.segments);
    return made;
  }
  QWidget* widget(const View& view) { return ControlPeer::of(view)->controlWidget(); }
};
}  // namespace

TEST(Focus, QtFocusAndTheFirstResponderAreOne) {
  Form form;
  QTest::mouseClick(form.widget(*form.city), Qt::LeftButton);
  EXPECT_EQ(form.window.firstResponder(), form.city.get());
  EXPECT_TRUE(form.widget(*form.city)->hasFocus());
  ASSERT_TRUE(form.window.makeFirstResponder(form.ok.get()));
  EXPECT_TRUE(form.widget(*form.ok)->hasFocus());
  form.window.makeFirstResponder(nullptr);
  EXPECT_FALSE(form.widget(*form.ok)->hasFocus());
}

// Qt picks a first widget for a window that becomes active; that pick is not the user's, so no
// control holds the keyboard (a pop-up's Down would change it unseen) until one is chosen.
TEST(Focus, AWindowBecomingActiveGivesNoControlTheKeyboard) {
  Window window(Size{300, 200});
  auto popUp = std::make_shared<PopUpButton>(Rect(10, 150, 150, 30));
  for (const char* title : {"Item", "City"}) popUp->addItem(title);
  window.contentView()->addSubview(popUp);
  window.makeKeyAndOrderFront();
  ASSERT_TRUE(QTest::qWaitForWindowActive(WindowHost::of(window)));
  EXPECT_EQ(window.firstResponder(), nullptr);
  QWidget* box = ControlPeer::of(*popUp)->controlWidget();
  EXPECT_FALSE(box->hasFocus());
  QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : WindowHost::of(window), Qt::Key_Down);
  EXPECT_EQ(popUp->indexOfSelectedItem(), 0);
}

TEST(Focus, TabAndBacktabFollowTheKeyViewLoop) {
  Form form;
  form.window.makeFirstResponder(form.name.get());
  std::vector<View*> visited;
  for (int i = 0; i < 4; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(form.window.firstResponder());
  }
  // Top to bottom, left to right, round again.
  EXPECT_EQ(visited, (std::vector<View*>{form.city.get(), form.cancel.get(), form.ok.get(), form.name.get()}));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(form.window.firstResponder(), form.ok.get());
  EXPECT_TRUE(form.widget(*form.ok)->hasFocus());
}

// Each stop of the key-view loop, buttons, check boxes, radio buttons and segments among them,
// is one that assistive technology hears as able to take the keyboard, and as holding it once
// reached: a screen reader's user goes by the same stops.
TEST(Focus, EveryTabStopCanTakeTheKeyboardForAssistiveTechnology) {
  Form form;
  const auto [check, radio, segments] = form.addChoices();
  form.window.makeFirstResponder(form.name.get());
  std::set<View*> reached;
  for (int i = 0; i < 7; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    View* stop = form.window.firstResponder();
    ASSERT_NE(stop, nullptr);
    reached.insert(stop);
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(form.widget(*stop));
    ASSERT_NE(heard, nullptr);
    EXPECT_TRUE(heard->state().focusable) << heard->text(QAccessible::Name).toStdString();
    EXPECT_TRUE(heard->state().focused) << heard->text(QAccessible::Name).toStdString();
  }
  EXPECT_EQ(reached, (std::set<View*>{form.name.get(), form.city.get(), form.ok.get(), form.cancel.get(), check.get(),
                                      radio.get(), segments.get()}));
}

TEST(Focus, ReturnAndEscapeInAFieldReachTheDefaultAndCancelButtons) {
  Form form;
  form.window.makeFirstResponder(form.name.get());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(form.heard, (std::vector<std::string>{"return", "OK", "Cancel"}));
  EXPECT_TRUE(static_cast<QPushButton*>(form.widget(*form.ok))->isDefault());
  // A disabled default button does nothing.
  form.heard.clear();
  form.ok->setEnabled(false);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(form.heard, (std::vector<std::string>{"return"}));
}

// A field whose owner takes the text at the end of editing: until then it holds an edit.
class FieldKeepingItsEdit : public TextField {
 public:
  using TextField::TextField;
  bool holdsUnwrittenEdit() const override { return edited_; }
  unsigned long editsWritten() const override { return written_; }
  void textDidChange() override {
    edited_ = true;
    TextField::textDidChange();
  }
  void textDidEndEditing(TextMovement movement) override {
    edited_ = false;
    TextField::textDidEndEditing(movement);
  }
  // The owner takes the edit while the field goes on being edited: written, or discarded.
  void takeEdit(bool written) {
    edited_ = false;
    written_ += written ? 1 : 0;
  }

 private:
  bool edited_ = false;
  unsigned long written_ = 0;
};

// A pointer click on a button, check box, radio button or segmented control gives it the keyboard:
// Space then acts on what was clicked, never on the control that had the keyboard before (here
// Cancel). A field holding an edit not yet taken keeps the keyboard through a click, and the keys
// go on in it; a plain field does not.
TEST(Focus, SpaceActsOnTheControlClickedUnlessAFieldKeepsItsEdit) {
  Form form;
  const auto [check, radio, segments] = form.addChoices();
  // What the pointer lands on: the control's widget, or for the segments the middle one.
  const auto clicked = [&](Control& control) -> QWidget* {
    QWidget* widget = form.widget(control);
    const auto cells = widget->findChildren<QToolButton*>();
    return &control == segments.get() ? static_cast<QWidget*>(cells.at(1)) : widget;
  };
  struct Case {
    Control* control;
    std::vector<std::string> heardOnClick;  // and on Space
  };
  const std::vector<Case> cases = {
      {form.ok.get(), {"OK"}}, {check.get(), {"Check"}}, {radio.get(), {"Radio"}}, {segments.get(), {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(form.widget(*c.control)->metaObject()->className());
    // The keyboard on Cancel, as Tab or an earlier click leaves it.
    ASSERT_TRUE(form.window.makeFirstResponder(form.cancel.get()));
    ASSERT_TRUE(form.widget(*form.cancel)->hasFocus());
    form.heard.clear();
    QTest::mouseClick(clicked(*c.control), Qt::LeftButton);
    EXPECT_EQ(form.heard, c.heardOnClick);
    EXPECT_EQ(form.window.firstResponder(), c.control);
    EXPECT_TRUE(form.widget(*c.control)->hasFocus());
    form.heard.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(form.heard, c.heardOnClick) << "Space acts on the control clicked, never on Cancel";
  }
  // The segments clicked take the arrow keys too.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  EXPECT_EQ(segments->selectedSegment(), 2);

  // A plain field, typed in or not, lets the click take the keyboard.
  for (const char* typed : {"", "Gent"}) {
    QTest::mouseClick(form.widget(*form.city), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QTest::mouseClick(form.widget(*check), Qt::LeftButton);
    EXPECT_EQ(form.window.firstResponder(), check.get()) << typed;
  }

  // A field whose text typed is not yet taken keeps the keyboard through a click on any of them.
  auto held = std::make_shared<FieldKeepingItsEdit>(Rect(10, 0, 280, 18));
  form.window.contentView()->addSubview(held);
  for (const Case& c : cases) {
    SCOPED_TRACE(form.widget(*c.control)->metaObject()->className());
    QTest::mouseClick(form.widget(*held), Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), "Gent");
    ASSERT_TRUE(held->holdsUnwrittenEdit());
    form.heard.clear();
    QTest::mouseClick(clicked(*c.control), Qt::LeftButton);
    EXPECT_EQ(form.window.firstResponder(), held.get());
    EXPECT_TRUE(form.widget(*held)->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    const std::string text = held->stringValue();
    EXPECT_EQ(text.substr(text.size() - 5), "Gent ") << "Space goes on in the field";
    EXPECT_EQ(form.heard, c.heardOnClick) << "the click acted once, Space not at all";
    // Return takes the edit: a click then takes the keyboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(held->holdsUnwrittenEdit());
  }
  QTest::mouseClick(form.widget(*radio), Qt::LeftButton);
  EXPECT_EQ(form.window.firstResponder(), radio.get());
}

// A click whose action writes the edit the field kept the keyboard for (a button moving on to the
// next file) leaves no edit to keep it for: once the action has run, the button has the keyboard,
// and Space presses it again. A click whose action discards the edit (reset) leaves it in the field.
TEST(Focus, AClickWhoseActionWroteTheFieldsEditTakesTheKeyboard) {
  Form form;
  auto held = std::make_shared<FieldKeepingItsEdit>(Rect(10, 0, 280, 18));
  form.window.contentView()->addSubview(held);
  for (const bool written : {true, false}) {
    SCOPED_TRACE(written ? "written" : "discarded");
    form.ok->setAction([&, written](Control&) {
      form.heard.push_back("OK");
      held->takeEdit(written);
    });
    QTest::mouseClick(form.widget(*held), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), "Gent");
    ASSERT_TRUE(held->holdsUnwrittenEdit());
    form.heard.clear();
    QTest::mouseClick(form.widget(*form.ok), Qt::LeftButton);
    EXPECT_EQ(form.heard, std::vector<std::string>{"OK"});
    QTest::qWait(0);
    QApplication::processEvents();
    EXPECT_EQ(form.window.firstResponder(), written ? static_cast<View*>(form.ok.get()) : held.get());
    EXPECT_EQ(form.widget(*form.ok)->hasFocus(), written);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(form.heard.size(), written ? 2u : 1u) << "Space presses the button only once it has the keyboard";
  }
}

namespace {
class HoverView : public View {
 public:
  using View::View;
  std::vector<std::string> heard;
  void mouseEntered(const Event&) override { heard.push_back("entered"); }
  void mouseExited(const Event&) override { heard.push_back("exited"); }
};
}  // namespace

TEST(Pointer, MovesOverTheWindowsWidgetsReachTrackingAreas) {
  Window window(Size{300, 200});
  auto hover = std::make_shared<HoverView>(Rect(0, 0, 100, 100));
  hover->addTrackingArea({Rect(), trackingOption::mouseEnteredAndExited | trackingOption::inVisibleRect});
  hover->setCursor(Cursor::pointingHand);
  // A button inside the area: moves over its widget count as moves over the area.
  auto button = std::make_shared<Button>(Rect(10, 10, 80, 30));
  button->setTitle("Go");
  hover->addSubview(button);
  window.contentView()->addSubview(hover);
  window.makeKeyAndOrderFront();
  WindowHost* host = WindowHost::of(window);
  auto move = [](QWidget* widget, QPoint point) {
    QMouseEvent event(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(widget, &event);
  };
  move(host, QPoint(250, 20));
  move(ControlPeer::of(*button)->controlWidget(), QPoint(5, 5));  // (15, 165) in the host
  move(host, QPoint(150, 150));
  EXPECT_EQ(hover->heard, (std::vector<std::string>{"entered", "exited"}));
  EXPECT_EQ(PeerWidget::of(*hover)->cursor().shape(), Qt::PointingHandCursor);
}

namespace {
// Keeps the focus, as a field holding a value it cannot accept does.
class StubbornField : public TextField {
 public:
  using TextField::TextField;
  bool resignFirstResponder() override { return false; }
};
}  // namespace

TEST(Focus, WhenTheFirstResponderWillNotResignQtsFocusGoesBackToIt) {
  Form form;
  auto stubborn = std::make_shared<StubbornField>(Rect(10, 80, 200, 24));
  form.window.contentView()->addSubview(stubborn);
  ASSERT_TRUE(form.window.makeFirstResponder(stubborn.get()));
  QTest::mouseClick(form.widget(*form.city), Qt::LeftButton);
  EXPECT_EQ(form.window.firstResponder(), stubborn.get());
  EXPECT_TRUE(form.widget(*stubborn)->hasFocus());
}

namespace {
class ScrollRecorder : public View {
 public:
  using View::View;
  int scrolls = 0;
  void scrollWheel(const Event&) override { ++scrolls; }
};
}  // namespace

TEST(Pointer, TheWheelOverAnUnfocusedPopUpScrollsWhatHoldsItInstead) {
  Window window(Size{300, 200});
  auto holder = std::make_shared<ScrollRecorder>(Rect(0, 0, 300, 200));
  auto popUp = std::make_shared<PopUpButton>(Rect(10, 10, 150, 30));
  for (const char* title : {"City", "Province", "Country"}) popUp->addItem(title);
  int actions = 0;
  popUp->setAction([&actions](Control&) { ++actions; });
  holder->addSubview(popUp);
  window.contentView()->addSubview(holder);
  window.makeKeyAndOrderFront();
  QWidget* box = ControlPeer::of(*popUp)->controlWidget();
  const QPoint middle = box->rect().center();
  QWheelEvent wheel(middle, box->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(box, &wheel);
  EXPECT_EQ(holder->scrolls, 1);
  EXPECT_EQ(popUp->indexOfSelectedItem(), 0);
  EXPECT_EQ(actions, 0);
}

namespace {
// The ring's pixels round the area in a picture of the window: those of the highlight colour.
int ringPixels(const QImage& picture, const QRect& area) {
  const pellora::testing::PictureProbe probe(picture);
  return probe.ringCountWhere(area, pellora::testing::PictureProbe::isNear(QApplication::palette().color(QPalette::Highlight)));
}

QRect areaInHost(QWidget* widget, WindowHost* host) { return QRect(widget->mapTo(host, QPoint(0, 0)), widget->size()); }
}  // namespace

// Whatever holds the keyboard shows a ring round it: a field, a button, and a table (round its
// scroll view); nothing shows one while nothing holds the keyboard.
TEST(Focus, TheViewHoldingTheKeyboardShowsAFocusRing) {
  Form form;
  auto scroll = std::make_shared<ScrollView>(Rect(10, 60, 120, 50));
  scroll->setDocumentView(std::make_shared<TableView>(Rect(0, 0, 120, 50)));
  form.window.contentView()->addSubview(scroll);
  WindowHost* host = WindowHost::of(form.window);
  const auto picture = [&] {
    WindowHost::layoutShownWindows();
    return host->grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  const QRect name = areaInHost(form.widget(*form.name), host);
  const QRect ok = areaInHost(form.widget(*form.ok), host);
  const QRect table = areaInHost(PeerWidget::of(*scroll), host);
  const int quiet = ringPixels(picture(), name) + ringPixels(picture(), ok) + ringPixels(picture(), table);
  EXPECT_FALSE(host->focusFrame()->isVisible());

  QTest::keyClick(host, Qt::Key_Tab);
  ASSERT_EQ(form.window.firstResponder(), form.name.get());
  EXPECT_GT(ringPixels(picture(), name), quiet + name.width());
  form.window.makeFirstResponder(form.ok.get());
  QImage shown = picture();
  EXPECT_GT(ringPixels(shown, ok), quiet + ok.width());
  EXPECT_LT(ringPixels(shown, name), name.width() / 2);
  ASSERT_TRUE(form.window.makeFirstResponder(scroll->documentView()));
  EXPECT_GT(ringPixels(picture(), table), quiet + table.width());
  EXPECT_EQ(host->focusFrame()->framedWidget(), PeerWidget::of(*scroll));
  form.window.makeFirstResponder(nullptr);
  picture();
  EXPECT_FALSE(host->focusFrame()->isVisible());
}

// Edit > Undo and Redo are offered only while the focused field has something to take back or
// to do again; with no field focused, they are not.
TEST(Focus, UndoAndRedoFollowWhatTheFocusedFieldCanTakeBack) {
  Form form;
  QtFocusResponder edits;
  form.window.makeFirstResponder(form.button("Plain", "", 10, 60).get());
  EXPECT_FALSE(edits.respondsToAction("undo:") && edits.validateAction("undo:"));
  form.window.makeFirstResponder(form.name.get());
  EXPECT_FALSE(edits.validateAction("undo:"));
  EXPECT_FALSE(edits.validateAction("redo:"));
  QTest::keyClicks(QApplication::focusWidget(), "Nice");
  EXPECT_TRUE(edits.validateAction("undo:"));
  EXPECT_FALSE(edits.validateAction("redo:"));
  edits.performAction("undo:");
  EXPECT_TRUE(edits.validateAction("redo:"));
  EXPECT_FALSE(edits.validateAction("undo:"));
  // Copy and the others are not judged here.
  EXPECT_TRUE(edits.validateAction("copy:"));
}
