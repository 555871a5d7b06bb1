// The whole-number field as the user types into its real widget: arrows step within the
// formatter's bounds, Return raises to the minimum and reports, typing is refused where the
// formatter says so, and without a formatter it is a plain text field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "platform/qt/ControlPeer.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/Window.h"
#include "toolkit/bricks/IntegerTextField.h"

using namespace pellora;
using namespace pellora::platform;

namespace {
// Two fields share a window: the first one is under test, and the second gives focus a place to
// move to.
struct Form {
  Window window{Size{300, 120}};
  std::shared_ptr<IntegerTextField> field = std::make_shared<IntegerTextField>(Rect(10, 80, 120, 24));
  std::shared_ptr<IntegerTextField> other = std::make_shared<IntegerTextField>(Rect(10, 40, 120, 24));
  // Counts each call of the field's return-key action.
  int reported = 0;

  explicit Form(bool withFormatter) {
    field->setTranslatesAutoresizingMaskIntoConstraints(true);
    other->setTranslatesAutoresizingMaskIntoConstraints(true);
    window.contentView()->addSubview(field);
    window.contentView()->addSubview(other);
    // The formatter's minimum stays at its default of 0, as checked below, and its maximum becomes
    // 10.
    if (withFormatter) {
      auto formatter = std::make_shared<IntegerValidatingNumberFormatter>();
      formatter->setMaximum(10);
      field->setNumberFormatter(formatter);
    }
    field->returnKeyActionFunction = [this] { ++reported; };
    window.makeKeyAndOrderFront();
    // Key events reach the line edit only once the window is active.
    EXPECT_TRUE(QTest::qWaitForWindowActive(WindowHost::of(window)));
    window.makeFirstResponder(field.get());
  }
  // Assumes the control widget behind the field's peer is a QLineEdit.
  QLineEdit* edit() { return static_cast<QLineEdit*>(ControlPeer::of(*field)->controlWidget()); }
};
}  // namespace

TEST(IntegerValidatingNumberFormatter, AcceptsWholeNumbersUpToTheMaximumWhileTyping) {
  IntegerValidatingNumberFormatter formatter;
  EXPECT_EQ(formatter.minimum(), 0);
  EXPECT_FALSE(formatter.allowsFloats());
  formatter.setMaximum(10);
  // Validity while typing checks the form and the maximum only. "-3" passes even though the
  // minimum is 0, because the minimum is applied on Return. A lone sign, spaces, a decimal point
  // and a number too large for the range are all refused.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", true},    {"0", true},   {"10", true},  {"+5", true}, {"-3", true},  {"11", false},
      {"-", false},  {"+", false},  {"abc", false}, {"1.5", false}, {" 1", false}, {"+-1", false},
      {"99999999999999999999", false},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(formatter.isPartialStringValid(text, nullptr, nullptr), valid) << text;
  // With no maximum, the limit is the largest 64-bit signed value, so one past it is refused.
  formatter.setMaximum(std::nullopt);
  EXPECT_TRUE(formatter.isPartialStringValid("9223372036854775807", nullptr, nullptr));
  EXPECT_FALSE(formatter.isPartialStringValid("9223372036854775808", nullptr, nullptr));
}

TEST(IntegerTextField, ArrowsStepWithinTheBoundsAndAreConsumed) {
  Form form(true);
  // Set so that each stepped value reports, not just Return.
  form.field->callsReturnKeyFunctionOnTextHasChanged = true;
  form.field->setIntegerValue(9);
  QTest::keyClick(form.edit(), Qt::Key_Up);
  EXPECT_EQ(form.field->stringValue(), "10");
  EXPECT_EQ(form.edit()->text(), "10");
  EXPECT_EQ(form.reported, 1);
  // From 9, the first Up gives 10 and reports once; the second Up at 10 changes nothing and does
  // not report.
  QTest::keyClick(form.edit(), Qt::Key_Up);  // at the maximum: consumed, nothing changes
  EXPECT_EQ(form.field->integerValue(), 10);
  EXPECT_EQ(form.reported, 1);
  form.field->setIntegerValue(0);
  // Decrement returns true at the minimum even though the value stays 0, and the Down key there
  // reports nothing.
  EXPECT_TRUE(form.field->decrement());
  EXPECT_EQ(form.field->integerValue(), 0);
  QTest::keyClick(form.edit(), Qt::Key_Down);
  EXPECT_EQ(form.field->integerValue(), 0);
  EXPECT_EQ(form.reported, 1);
}

TEST(IntegerTextField, TypingIsRefusedAboveTheMaximumButALoneSignOrAnEmptyFieldStays) {
  Form form(true);
  // After "1", the second "1" would make 11, which is above 10, so only "1" stays.
  QTest::keyClicks(form.edit(), "11");
  EXPECT_EQ(form.edit()->text(), "1");
  EXPECT_EQ(form.field->stringValue(), "1");
  QTest::keyClick(form.edit(), Qt::Key_Backspace);
  EXPECT_EQ(form.field->stringValue(), "");
  QTest::keyClicks(form.edit(), "-");
  // A lone sign is not a number: refused, the field stays empty rather than turning into 0.
  EXPECT_EQ(form.edit()->text(), "");
  QTest::keyClicks(form.edit(), "7");
  EXPECT_EQ(form.field->integerValue(), 7);
}

TEST(IntegerTextField, ReturnRaisesToTheMinimumThenReportsAndStopsThere) {
  Form form(true);
  // Setting the string directly skips the typing check, so the field can hold a value below the
  // minimum.
  form.field->setStringValue("-3");
  QTest::keyClick(form.edit(), Qt::Key_Return);
  EXPECT_EQ(form.field->stringValue(), "0");
  EXPECT_EQ(form.edit()->text(), "0");
  EXPECT_EQ(form.reported, 1);
}

TEST(IntegerTextField, LeavingTheFieldReportsWhenAsked) {
  Form form(true);
  form.field->callsReturnKeyFunctionOnResigningFirstResponder = true;
  // Typing does not report here, because only leaving the field was asked to report.
  QTest::keyClicks(form.edit(), "4");
  EXPECT_EQ(form.reported, 0);
  QTest::mouseClick(ControlPeer::of(*form.other)->controlWidget(), Qt::LeftButton);
  EXPECT_EQ(form.window.firstResponder(), form.other.get());
  EXPECT_EQ(form.reported, 1);
}

TEST(IntegerTextField, WithoutAFormatterArrowsMoveTheCaretAsInAPlainField) {
  Form form(false);
  form.field->callsReturnKeyFunctionOnTextHasChanged = true;
  QTest::keyClicks(form.edit(), "12");
  // The two keystrokes are two text changes, so the action runs twice.
  EXPECT_EQ(form.reported, 2);  // each change
  QTest::keyClick(form.edit(), Qt::Key_Up);
  EXPECT_EQ(form.edit()->cursorPosition(), 0);
  EXPECT_EQ(form.field->stringValue(), "12");
  QTest::keyClick(form.edit(), Qt::Key_Down);
  EXPECT_EQ(form.edit()->cursorPosition(), 2);
  QTest::keyClicks(form.edit(), "x");  // no formatter: anything may be typed
  EXPECT_EQ(form.field->stringValue(), "12x");
  // The integer value reads the leading digits, 12, of "12x".
  EXPECT_EQ(form.field->integerValue(), 12);
}
