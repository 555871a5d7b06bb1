// A field's text selection as the keyboard moves: Tab and Backtab into a field select its whole
// text (typing replaces it), a click places the caret, and only the field holding the keyboard
// shows a selection, light and dark.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

#include "PictureProbe.h"
#include "platform/qt/ControlPeer.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

using namespace pellora::platform;

namespace {
// Three fields one above the other, each holding a word; the middle one of the kind asked for.
struct Fields {
  Window window{Size{300, 160}};
  std::shared_ptr<TextField> top;
  std::shared_ptr<TextField> middle;
  std::shared_ptr<TextField> bottom;

  explicit Fields(std::shared_ptr<TextField> middleField = std::make_shared<TextField>(Rect())) {
    top = add(std::make_shared<TextField>(Rect()), 110, "Oslo");
    middle = add(std::move(middleField), 65, "Bergen");
    bottom = add(std::make_shared<TextField>(Rect()), 20, "Lyon");
    window.makeKeyAndOrderFront();
    EXPECT_TRUE(QTest::qWaitForWindowActive(host()));
  }
  std::shared_ptr<TextField> add(std::shared_ptr<TextField> field, double y, const std::string& text) {
    field->setFrame(Rect(10, y, 200, 26));
    field->setStringValue(text);
    window.contentView()->addSubview(field);
    return field;
  }
  WindowHost* host() const { return WindowHost::of(window); }
  // The line edit the user types into: the field's own, or its combo box's.
  QLineEdit* edit(const TextField& field) const {
    QWidget* widget = ControlPeer::of(field)->controlWidget();
    if (auto* box = qobject_cast<QComboBox*>(widget)) return box->lineEdit();
    return static_cast<QLineEdit*>(widget);
  }
  QWidget* keyboard() const { return QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : host(); }
  // Pixels of the selection colour inside the field, clear of the focus ring round it.
  int selectionPixels(const TextField& field) const {
    WindowHost::layoutShownWindows();
    QWidget* widget = ControlPeer::of(field)->controlWidget();
    const QRect area = QRect(widget->mapTo(host(), QPoint(0, 0)), widget->size()).adjusted(4, 4, -4, -4);
    const pellora::testing::PictureProbe probe(host()->grab().toImage());
    return probe.countWhere(area, pellora::testing::PictureProbe::isNear(QApplication::palette().color(QPalette::Highlight)));
  }
};

struct Kind {
  const char* name;
  std::function<std::shared_ptr<TextField>()> make;
};

const Kind kinds[] = {
    {"plain", [] { return std::make_shared<TextField>(Rect()); }},
    {"search", [] { return std::make_shared<SearchField>(Rect()); }},
    {"combo box", [] { return std::make_shared<ComboBox>(Rect()); }},
};
}  // namespace

// Reached by Tab or Backtab, every kind of field selects its whole text, so typing replaces it;
// a click leaves no selection, only the caret where it landed.
TEST(FieldSelection, TabAndBacktabSelectTheWholeTextAClickPlacesTheCaret) {
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    Fields form(kind.make());
    ASSERT_TRUE(form.window.makeFirstResponder(form.top.get()));
    QTest::keyClick(form.keyboard(), Qt::Key_Tab);
    ASSERT_EQ(form.window.firstResponder(), form.middle.get());
    EXPECT_EQ(form.edit(*form.middle)->selectedText(), "Bergen");
    QTest::keyClicks(form.keyboard(), "Porto");
    EXPECT_EQ(form.middle->stringValue(), "Porto");

    QTest::keyClick(form.keyboard(), Qt::Key_Tab);
    ASSERT_EQ(form.window.firstResponder(), form.bottom.get());
    EXPECT_EQ(form.edit(*form.bottom)->selectedText(), "Lyon");
    QTest::keyClick(form.keyboard(), Qt::Key_Backtab);
    ASSERT_EQ(form.window.firstResponder(), form.middle.get());
    EXPECT_EQ(form.edit(*form.middle)->selectedText(), "Porto");
    QTest::keyClicks(form.keyboard(), "Faro");
    EXPECT_EQ(form.middle->stringValue(), "Faro");

    QLineEdit* top = form.edit(*form.top);
    QTest::mouseClick(top, Qt::LeftButton, {}, QPoint(top->width() - 8, top->height() / 2));
    ASSERT_TRUE(top->hasFocus());
    EXPECT_FALSE(top->hasSelectedText());
    EXPECT_EQ(top->cursorPosition(), 4);
    // Given the keyboard by the program, not by Tab, a field keeps its caret as it is.
    ASSERT_TRUE(form.window.makeFirstResponder(form.bottom.get()));
    EXPECT_FALSE(form.edit(*form.bottom)->hasSelectedText());
  }
}

// Only the field holding the keyboard shows a selection: not one left by Tab, by a click after the
// menu bar borrowed the keyboard, for another window, or after Return moved the keyboard on.
TEST(FieldSelection, OnlyTheFieldHoldingTheKeyboardShowsItsSelection) {
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    Appearance::setDark(dark);
    Fields form;
    auto* bar = new QMenuBar();
    bar->addMenu("&File")->addAction("&Open");
    form.host()->setMenuBar(bar);
    ASSERT_TRUE(form.window.makeFirstResponder(form.top.get()));
    QTest::keyClick(form.keyboard(), Qt::Key_Tab);
    ASSERT_TRUE(form.edit(*form.middle)->hasSelectedText());
    const int shown = form.selectionPixels(*form.middle);
    EXPECT_GT(shown, 200);

    QTest::keyClick(form.keyboard(), Qt::Key_Tab);
    EXPECT_EQ(form.selectionPixels(*form.middle), 0);
    EXPECT_GT(form.selectionPixels(*form.bottom), 100);

    // Alt gives the menu bar the keyboard and the field keeps its selection for Edit's commands;
    // a click on another field then takes the keyboard from the bar.
    QTest::keyClick(form.keyboard(), Qt::Key_Backtab);
    ASSERT_TRUE(form.edit(*form.middle)->hasSelectedText());
    QTest::keyPress(form.keyboard(), Qt::Key_Alt);
    QTest::keyRelease(form.keyboard(), Qt::Key_Alt, Qt::AltModifier);
    ASSERT_TRUE(bar->hasFocus());
    EXPECT_TRUE(form.edit(*form.middle)->hasSelectedText());
    QTest::mouseClick(form.edit(*form.top), Qt::LeftButton);
    ASSERT_TRUE(form.edit(*form.top)->hasFocus());
    EXPECT_EQ(form.selectionPixels(*form.middle), 0);

    // Another window takes the keyboard; when this one gets it back, so does the selection.
    QTest::keyClick(form.keyboard(), Qt::Key_Tab);
    ASSERT_EQ(form.selectionPixels(*form.middle), shown);
    Fields other;
    ASSERT_TRUE(other.window.makeFirstResponder(other.middle.get()));
    EXPECT_EQ(form.selectionPixels(*form.middle), 0);
    other.window.orderOut();
    form.host()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.host()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.edit(*form.middle)->hasSelectedText(); }, 5000));
    EXPECT_EQ(form.selectionPixels(*form.middle), shown);

    // Return sends the field's action, which here gives the keyboard to the field below.
    form.middle->setAction([&form](Control&) { form.window.makeFirstResponder(form.bottom.get()); });
    QTest::keyClick(form.keyboard(), Qt::Key_Return);
    ASSERT_EQ(form.window.firstResponder(), form.bottom.get());
    EXPECT_EQ(form.selectionPixels(*form.middle), 0);
    form.window.orderOut();
  }
  Appearance::setDark(false);
}
