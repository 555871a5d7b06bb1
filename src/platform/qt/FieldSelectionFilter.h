#pragma once
// Only the text field holding the keyboard shows a text selection. A field the keyboard leaves for
// another control, or for another window, puts its selection away and gets it back when the
// keyboard returns with its window; a menu that borrows the keyboard (Alt, F10, an open menu)
// leaves the selection where it is, as Edit's commands act on it.
#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;
class QWidget;

namespace pellora::platform {

class FieldSelectionFilter : public QObject {
 public:
  explicit FieldSelectionFilter(QObject* application) : QObject(application) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void keyboardMovedTo(QWidget& widget);
  void keyboardCameBack(QLineEdit& field);

  // The field that had the keyboard last, and the selection it put away.
  QPointer<QLineEdit> field_;
  QPointer<QLineEdit> putAway_;
  QString putAwayText_;
  int putAwayStart_ = -1;
  int putAwayLength_ = 0;
};

}  // namespace pellora::platform
