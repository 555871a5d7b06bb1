#include "platform/qt/MnemonicStyle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QTimer>

namespace pellora::platform {

namespace {
struct KeyboardState {
  bool altHeld = false;
  // The last press came from the keyboard (a key) rather than the pointer.
  bool lastPressWasKey = false;
  // The menu showing now was opened from the keyboard.
  bool keyboardMenu = false;
};

KeyboardState& state() {
  static KeyboardState shared;
  return shared;
}

void repaintMenus() {
  for (QWidget* widget : QApplication::allWidgets()) {
    if (widget->isVisible() && (qobject_cast<QMenuBar*>(widget) != nullptr || qobject_cast<QMenu*>(widget) != nullptr)) {
      widget->update();
    }
  }
}

void followMenus(bool before) {
  if (MnemonicStyle::mnemonicsShown() != before) repaintMenus();
}

// Watches every key and press of the application to know how the menus are being worked.
class MnemonicTracker : public QObject {
 public:
  explicit MnemonicTracker(QObject* parent) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    const bool isMenu = qobject_cast<QMenu*>(watched) != nullptr;
    // A shortcut (Alt and a letter, F10) is offered before its key is pressed.
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) {
      const bool before = MnemonicStyle::mnemonicsShown();
      const auto* key = static_cast<QKeyEvent*>(event);
      state().lastPressWasKey = true;
      if (key->key() == Qt::Key_Alt) state().altHeld = type != QEvent::KeyRelease;
      // Alt let go while another key went down with it: the modifiers say so.
      else if (!(key->modifiers() & Qt::AltModifier)) state().altHeld = false;
      followMenus(before);
    } else if (type == QEvent::MouseButtonPress || type == QEvent::WindowDeactivate) {
      const bool before = MnemonicStyle::mnemonicsShown();
      state().lastPressWasKey = type != QEvent::MouseButtonPress && state().lastPressWasKey;
      state().altHeld = false;
      followMenus(before);
    } else if (type == QEvent::Show && isMenu) {
      // The first menu of a session decides; its submenus follow it.
      const QWidget* popup = QApplication::activePopupWidget();
      if (popup == nullptr || popup == watched) state().keyboardMenu = state().lastPressWasKey;
      repaintMenus();
    } else if (type == QEvent::Hide && isMenu) {
      // Once the last menu has gone, a menu showing later is judged afresh.
      QTimer::singleShot(0, this, [] {
        if (QApplication::activePopupWidget() != nullptr) return;
        const bool before = MnemonicStyle::mnemonicsShown();
        state().keyboardMenu = false;
        followMenus(before);
      });
    } else if ((type == QEvent::FocusIn || type == QEvent::FocusOut) && qobject_cast<QMenuBar*>(watched) != nullptr) {
      repaintMenus();
    }
    return false;
  }
};
}  // namespace

MnemonicStyle::MnemonicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int MnemonicStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const {
  if (hint == SH_UnderlineShortcut) return mnemonicsShown() ? 1 : 0;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

// Fusion highlights a title only while its menu is open; a bar that has the keyboard (Alt, F10)
// would otherwise show no title as the one Down or Return opens.
void MnemonicStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  const bool keyboardTitle = element == CE_MenuBarItem && item != nullptr && (item->state & State_Selected) &&
                             qobject_cast<const QMenuBar*>(widget) != nullptr && widget->hasFocus();
  if (!keyboardTitle) return QProxyStyle::drawControl(element, option, painter, widget);
  QStyleOptionMenuItem shown = *item;
  shown.state |= State_Sunken;
  QProxyStyle::drawControl(element, &shown, painter, widget);
}

bool MnemonicStyle::mnemonicsShown() {
  const QWidget* focus = QApplication::focusWidget();
  const bool menuBarHasKeyboard = qobject_cast<const QMenuBar*>(focus) != nullptr;
  return state().altHeld || menuBarHasKeyboard || (state().keyboardMenu && QApplication::activePopupWidget() != nullptr);
}

void MnemonicStyle::install() {
  if (dynamic_cast<MnemonicStyle*>(QApplication::style()) != nullptr) return;
  QApplication::setStyle(new MnemonicStyle());
  qApp->installEventFilter(new MnemonicTracker(qApp));
}

}  // namespace pellora::platform
