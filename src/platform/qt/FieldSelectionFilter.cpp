#include "platform/qt/FieldSelectionFilter.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace pellora::platform {

namespace {
// The line edit that types for a widget taking the keyboard: itself, or an editable combo box's.
QLineEdit* fieldOf(QWidget& widget) {
  if (auto* edit = qobject_cast<QLineEdit*>(&widget)) return edit;
  if (auto* box = qobject_cast<QComboBox*>(&widget)) return box->lineEdit();
  return nullptr;
}

// A menu, or a pop-up's list, that holds the keyboard only while it shows.
bool borrows(const QWidget& widget) {
  if (qobject_cast<const QMenuBar*>(&widget) != nullptr || qobject_cast<const QMenu*>(&widget) != nullptr) return true;
  const QWidget* popup = QApplication::activePopupWidget();
  return popup != nullptr && (popup == &widget || popup->isAncestorOf(&widget));
}
}  // namespace

bool FieldSelectionFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::FocusIn || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (borrows(*widget)) return false;
  keyboardMovedTo(*widget);
  // The field hears of its keyboard after this filter: its own handling (Tab selects the whole
  // text) comes first, the selection it put away only where the window merely came back.
  if (QLineEdit* field = fieldOf(*widget); field != nullptr && static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason) {
    QMetaObject::invokeMethod(this, [this, guarded = QPointer<QLineEdit>(field)] {
      if (guarded != nullptr && guarded->hasFocus()) keyboardCameBack(*guarded);
    }, Qt::QueuedConnection);
  }
  return false;
}

void FieldSelectionFilter::keyboardMovedTo(QWidget& widget) {
  QLineEdit* now = fieldOf(widget);
  QLineEdit* left = field_;
  field_ = now;
  if (left == nullptr || left == now || !left->hasSelectedText()) return;
  putAway_ = left;
  putAwayText_ = left->text();
  putAwayStart_ = left->selectionStart();
  putAwayLength_ = static_cast<int>(left->selectedText().size());
  left->deselect();
}

void FieldSelectionFilter::keyboardCameBack(QLineEdit& field) {
  if (putAway_ != &field) return;
  putAway_ = nullptr;
  if (field.hasSelectedText() || field.text() != putAwayText_) return;
  field.setSelection(putAwayStart_, putAwayLength_);
}

}  // namespace pellora::platform
