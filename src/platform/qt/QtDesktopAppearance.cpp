#include "platform/qt/QtDesktopAppearance.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QTimer>

#include "platform/qt/QtColorSchemePreference.h"
#include "platform/ui/ColorSchemePreference.h"
#include "platform/ui/DesktopAppearance.h"

namespace pellora::platform {

namespace {
bool desktopIsDarkNow() { return desktopIsDark(desktopPaletteIsDark(), desktopColorSchemePreference()); }

// A theme change reaches every window: one reading for all of them, on the next turn.
class ThemeChangeFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ThemeChange && !scheduled_) {
      scheduled_ = true;
      QTimer::singleShot(0, this, [this] {
        scheduled_ = false;
        DesktopAppearance::shared().desktopChanged(desktopIsDarkNow());
      });
    }
    return false;
  }

 private:
  bool scheduled_ = false;
};
}  // namespace

bool desktopPaletteIsDark() {
  // The program sets its own palette; an empty one set for a moment shows the desktop's.
  const QPalette ours = QApplication::palette();
  QApplication::setPalette(QPalette());
  const bool dark = QApplication::palette().color(QPalette::Window).lightness() < 128;
  QApplication::setPalette(ours);
  return dark;
}

void installQtDesktopAppearance() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QCoreApplication::instance()->installEventFilter(new ThemeChangeFilter(QCoreApplication::instance()));
  watchDesktopColorSchemePreference([] { DesktopAppearance::shared().desktopChanged(desktopIsDarkNow()); });
  DesktopAppearance::shared().desktopChanged(desktopIsDarkNow());
}

}  // namespace pellora::platform
