// Editing sessions of a text field on its real widget: begin at the first change, each change,
// command keys offered to the field first, and one end with the movement that ended it; none when
// the window loses the keyboard or a menu pops up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "platform/qt/ControlPeer.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

using namespace pellora::platform;

namespace {
// Records every editing hook into a shared log. takesEscape makes doCommand claim the cancel
// command so Escape stops at the field. keepsTab returns before the base end handler so focus
// stays put. heard must be set before any event arrives, or the hooks dereference null.
class RecordingField : public TextField {
 public:
  using TextField::TextField;
  std::vector<std::string>* heard = nullptr;
  bool takesEscape = false;
  bool keepsTab = false;

  void textDidBeginEditing() override { heard->push_back("begin"); }
  void textDidChange() override { heard->push_back("change " + stringValue()); }
  void textDidEndEditing(TextMovement movement) override {
    heard->push_back("end " + std::to_string(static_cast<int>(movement)));
    // Skipping the base call keeps the field as first responder; the tab test shows the base call
    // is what moves focus to the next key view.
    if (movement == TextMovement::tab && keepsTab) return;
    TextField::textDidEndEditing(movement);
  }
  bool doCommand(TextCommand command) override {
    heard->push_back("command " + std::to_string(static_cast<int>(command)));
    return command == TextCommand::cancelOperation && takesEscape;
  }
};

// Two recording fields and a Cancel button answering Escape, in an active window with the name
// field as first responder.
struct Form {
  Window window{Size{300, 160}};
  std::vector<std::string> heard;
  std::shared_ptr<RecordingField> name = std::make_shared<RecordingField>(Rect(10, 120, 200, 24));
  std::shared_ptr<RecordingField> city = std::make_shared<RecordingField>(Rect(10, 80, 200, 24));
  std::shared_ptr<Button> cancel = std::make_shared<Button>(Rect(10, 10, 80, 30));

  Form() {
    // Both fields share one log, so the order of events across fields is visible.
    for (auto* field : {name.get(), city.get()}) field->heard = &heard;
    name->setAction([this](Control&) { heard.push_back("action"); });
    cancel->setTitle("Cancel");
    // The escape character as key equivalent lets Escape reach this button whenever the field does
    // not take it.
    cancel->setKeyEquivalent("\x1b");
    cancel->setAction([this](Control&) { heard.push_back("cancel button"); });
    for (const auto& view : std::vector<std::shared_ptr<View>>{name, city, cancel}) window.contentView()->addSubview(view);
    window.makeKeyAndOrderFront();
    // Key events go to the active window, so construction waits for activation and not just
    // exposure.
    EXPECT_TRUE(QTest::qWaitForWindowActive(WindowHost::of(window)));
    window.makeFirstResponder(name.get());
  }
  // Tests type into the peer's QLineEdit directly; the cast relies on a TextField's peer widget
  // being one.
  QLineEdit* edit(const TextField& field) { return static_cast<QLineEdit*>(ControlPeer::of(field)->controlWidget()); }
};

// These are the exact texts RecordingField writes: "end" or "command" followed by the enum's
// integer value, named after the keys the tests press.
const std::string returnEnd = "end 16", tabEnd = "end 17", otherEnd = "end 0";
const std::string newlineCommand = "command 2", tabCommand = "command 3", escapeCommand = "command 5",
                  completeCommand = "command 6";
}  // namespace

// Return is offered to the field as a command first, then ends the session with its movement and
// sends the action; the next typed character begins a new session while the field stays first
// responder.
TEST(TextEditing, ReturnEndsTheSessionWithItsMovementAndTheNextChangeBeginsAnother) {
  Form form;
  QTest::keyClicks(form.edit(*form.name), "ab");
  QTest::keyClick(form.edit(*form.name), Qt::Key_Return);
  QTest::keyClicks(form.edit(*form.name), "c");
  EXPECT_EQ(form.heard, (std::vector<std::string>{"begin", "change a", "change ab", newlineCommand, returnEnd, "action",
                                                  "begin", "change c"}));
  EXPECT_EQ(form.window.firstResponder(), form.name.get());
}

// Tab ends once and moves to city. When the field keeps Tab, editing goes on, and a later change
// of first responder ends that session with the other movement.
TEST(TextEditing, TabEndsOnceAndMovesToTheNextKeyViewUnlessTheFieldKeepsIt) {
  Form form;
  QTest::keyClick(form.edit(*form.name), Qt::Key_Tab);
  EXPECT_EQ(form.heard, (std::vector<std::string>{tabCommand, tabEnd}));
  EXPECT_EQ(form.window.firstResponder(), form.city.get());

  form.heard.clear();
  form.city->keepsTab = true;
  QTest::keyClick(form.edit(*form.city), Qt::Key_Tab);
  EXPECT_EQ(form.window.firstResponder(), form.city.get());
  EXPECT_TRUE(form.city->isEditing());
  // Focus leaving later ends the session that went on, once.
  form.window.makeFirstResponder(form.name.get());
  EXPECT_EQ(form.heard, (std::vector<std::string>{tabCommand, tabEnd, otherEnd}));
}

TEST(TextEditing, OnlyFocusReallyLeavingEndsASessionNotAnotherWindowOrAPopUpMenu) {
  Form form;
  QTest::keyClicks(form.edit(*form.name), "x");
  form.heard.clear();

  // The menu is parented to the line edit, so it belongs to the form's window; neither it nor the
  // other window ends the session.
  QMenu menu(form.edit(*form.name));
  menu.addAction(QStringLiteral("Proposal"));
  menu.popup(form.edit(*form.name)->mapToGlobal(QPoint(0, 24)));
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu));
  menu.close();

  QWidget elsewhere;
  elsewhere.resize(100, 100);
  elsewhere.show();
  elsewhere.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
  elsewhere.close();
  WindowHost::of(form.window)->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(WindowHost::of(form.window)));
  EXPECT_TRUE(form.heard.empty());
  EXPECT_TRUE(form.name->isEditing());

  // Clicking the city field moves focus away, so the name session ends once with the other
  // movement.
  QTest::mouseClick(form.edit(*form.city), Qt::LeftButton);
  EXPECT_EQ(form.heard, (std::vector<std::string>{otherEnd}));
}

// The first Escape is refused by the field and reaches the Cancel button; the second is taken by
// the field, so the button does not run again. No "begin" appears because no text changed.
TEST(TextEditing, EscapeGoesToTheFieldFirstThenToTheCancelButton) {
  Form form;
  QTest::keyClick(form.edit(*form.name), Qt::Key_Escape);
  form.name->takesEscape = true;
  QTest::keyClick(form.edit(*form.name), Qt::Key_Escape);
  EXPECT_EQ(form.heard, (std::vector<std::string>{escapeCommand, "cancel button", escapeCommand}));
}

// Ctrl+Space is offered only as the complete command, and no space is inserted.
TEST(TextEditing, CtrlSpaceAsksTheFieldForCompletionsAndTypesNothing) {
  Form form;
  QTest::keyClicks(form.edit(*form.name), "Ly");
  form.heard.clear();
  QTest::keyClick(form.edit(*form.name), Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(form.heard, (std::vector<std::string>{completeCommand}));
  EXPECT_EQ(form.name->stringValue(), "Ly");
}

// setStringValue reaches none of the hooks; setting the same text keeps the caret at 2.
TEST(TextEditing, TextSetFromCodeReachesNoHookAndLeavesTheCaret) {
  Form form;
  QTest::keyClicks(form.edit(*form.name), "Paris");
  form.edit(*form.name)->setCursorPosition(2);
  form.heard.clear();
  form.name->setStringValue("Paris");
  EXPECT_EQ(form.edit(*form.name)->cursorPosition(), 2);
  form.name->setStringValue("Lyon");
  EXPECT_EQ(form.edit(*form.name)->text(), "Lyon");
  EXPECT_TRUE(form.heard.empty());
}
