#pragma once
// Offers a command key (one held with Ctrl) to the window's key equivalents, and so to the main
// menu, before the control holding the keyboard sees it, unless that control claims the key for
// itself (a field's Copy or Undo): a pop-up button or a segment would otherwise take Ctrl+2 as a
// typed "2" and the menu would never hear it.
#include <QObject>

namespace pellora::platform {

class KeyEquivalentFilter : public QObject {
 public:
  explicit KeyEquivalentFilter(QObject* application) : QObject(application) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace pellora::platform
