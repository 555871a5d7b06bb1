#include "platform/qt/QtFocusResponder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QWidget>
#include <map>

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
}  // namespace

bool QtFocusResponder::respondsToAction(const std::string& selector) const {
  const QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return false;
  if (selector == "delete:") return hasSlot(*focus, "cut()");
  const auto found = editSlots().find(selector);
  return found != editSlots().end() && hasSlot(*focus, found->second);
}

void QtFocusResponder::performAction(const std::string& selector) {
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return;
  if (selector == "delete:") {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(focus, &press);
    return;
  }
  if (const auto found = editSlots().find(selector); found != editSlots().end()) {
    std::string name = found->second;
    name.resize(name.size() - 2);
    QMetaObject::invokeMethod(focus, name.c_str());
  }
}

}  // namespace pellora::platform
