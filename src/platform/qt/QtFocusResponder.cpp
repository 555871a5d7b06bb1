#include "platform/qt/QtFocusResponder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>
#include <map>

#include "platform/qt/WindowHost.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace pellora::platform {

namespace {
// The slot each edit action calls; "delete:" has none and sends the Delete key.
const std::map<std::string, const char*>& editSlots() {
  static const std::map<std::string, const char*> table{
      {"undo:", "undo()"}, {"redo:", "redo()"},   {"cut:", "cut()"},
      {"copy:", "copy()"}, {"paste:", "paste()"}, {"selectAll:", "selectAll()"}};
  return table;
}

bool hasSlot(const QWidget& widget, const char* signature) {
  return widget.metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature)) >= 0;
}

// The focused window's first responder when it is a table that selects several rows: Select All
// is its action where no Qt control of its own takes it.
TableView* multipleSelectionTable(const QWidget& focus) {
  const auto* host = dynamic_cast<const WindowHost*>(focus.window());
  Window* window = host != nullptr ? host->window() : nullptr;
  auto* table = window != nullptr ? dynamic_cast<TableView*>(window->firstResponder()) : nullptr;
  return table != nullptr && table->allowsMultipleSelection() ? table : nullptr;
}
}  // namespace

namespace {
bool isMenu(const QWidget* widget) { return qobject_cast<const QMenu*>(widget) || qobject_cast<const QMenuBar*>(widget); }

// The last widget other than a menu that had the keyboard.
QPointer<QWidget>& lastKeyboardWidget() {
  static QPointer<QWidget> widget;
  return widget;
}
}  // namespace

QtFocusResponder::QtFocusResponder() {
  QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
    if (now != nullptr && !isMenu(now)) lastKeyboardWidget() = now;
  });
}

// An open menu (or the menu bar, opened from the keyboard) holds the keyboard while it shows: the
// edit commands are for the widget that had it when the menu opened.
QWidget* QtFocusResponder::keyboardWidget() {
  QWidget* focus = QApplication::focusWidget();
  const bool menuOpen = QApplication::activePopupWidget() != nullptr || isMenu(focus);
  return menuOpen ? lastKeyboardWidget().data() : focus;
}

bool QtFocusResponder::respondsToAction(const std::string& selector) const {
  const QWidget* focus = keyboardWidget();
  if (focus == nullptr) return false;
  if (selector == "delete:") return hasSlot(*focus, "cut()");
  const auto found = editSlots().find(selector);
  if (found == editSlots().end()) return false;
  if (hasSlot(*focus, found->second)) return true;
  return selector == "selectAll:" && multipleSelectionTable(*focus) != nullptr;
}

// Undo and Redo are offered while the focused text can take them back or again.
bool QtFocusResponder::validateAction(const std::string& selector) {
  if (selector != "undo:" && selector != "redo:") return true;
  const bool undo = selector == "undo:";
  const QWidget* focus = keyboardWidget();
  if (const auto* edit = qobject_cast<const QLineEdit*>(focus)) {
    return !edit->isReadOnly() && (undo ? edit->isUndoAvailable() : edit->isRedoAvailable());
  }
  const QTextDocument* document = nullptr;
  bool readOnly = false;
  if (const auto* text = qobject_cast<const QTextEdit*>(focus)) {
    document = text->document();
    readOnly = text->isReadOnly();
  } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(focus)) {
    document = plain->document();
    readOnly = plain->isReadOnly();
  }
  if (document == nullptr) return false;
  return !readOnly && (undo ? document->isUndoAvailable() : document->isRedoAvailable());
}

void QtFocusResponder::performAction(const std::string& selector) {
  QWidget* focus = keyboardWidget();
  if (focus == nullptr) return;
  if (selector == "delete:") {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(focus, &press);
    return;
  }
  const auto found = editSlots().find(selector);
  if (found == editSlots().end()) return;
  if (hasSlot(*focus, found->second)) {
    std::string name = found->second;
    name.resize(name.size() - 2);
    QMetaObject::invokeMethod(focus, name.c_str());
  } else if (TableView* table = selector == "selectAll:" ? multipleSelectionTable(*focus) : nullptr) {
    table->selectAll();
  }
}

}  // namespace pellora::platform
