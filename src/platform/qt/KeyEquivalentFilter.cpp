#include "platform/qt/KeyEquivalentFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

#include "platform/qt/EventConversion.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/Window.h"

namespace pellora::platform {

namespace {
// Whether the widget (or a parent of it) takes the key as its own, as Qt asks before shortcuts.
bool claims(QWidget& widget, const QKeyEvent& key) {
  QKeyEvent probe(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                  key.nativeModifiers(), key.text(), key.isAutoRepeat(), static_cast<quint16>(key.count()));
  probe.ignore();
  QCoreApplication::sendEvent(&widget, &probe);
  return probe.isAccepted();
}
}  // namespace

bool KeyEquivalentFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (!(key->modifiers() & Qt::ControlModifier)) return false;
  // Only the control holding the keyboard, once: the window itself offers the keys it gets, and
  // the menu bar and open menus work their own keys.
  auto* widget = static_cast<QWidget*>(watched);
  if (widget != QApplication::focusWidget() || qobject_cast<QMenuBar*>(widget) != nullptr) return false;
  auto* host = dynamic_cast<WindowHost*>(widget->window());
  if (host == nullptr || host == widget || host->window() == nullptr) return false;
  if (claims(*widget, *key)) return false;
  return host->window()->performKeyEquivalent(keyEvent(*key, EventType::keyDown));
}

}  // namespace pellora::platform
