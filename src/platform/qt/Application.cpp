#include "platform/qt/Application.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "platform/core/MainQueue.h"
#include "platform/core/Process.h"
#include "platform/qt/ControlPeer.h"
#include "platform/qt/QtMainExecutor.h"
#include "platform/qt/QtMenus.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/WindowPeer.h"

namespace pellora::platform {

bool hasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

void installQtPlatform() {
  QCoreApplication* app = QCoreApplication::instance();
  MainQueue::install(std::make_shared<QtMainExecutor>(app));
  WindowBackend::install(std::make_shared<QtWindowBackend>());
  // One look wherever the program runs (desktop or offscreen): Qt's Fusion style.
  if (auto* widgets = qobject_cast<QApplication*>(app); widgets != nullptr && QApplication::style()->name() != "fusion") {
    QApplication::setStyle(QStringLiteral("Fusion"));
  }
  ControlMeasurer::install(std::make_shared<QtControlMeasurer>());
  MenuPresenter::install(std::make_shared<QtMenuPresenter>());
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    addStandardControlKinds();
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, app,
                     &WindowHost::layoutShownWindows);
    app->installEventFilter(new PointerTracker(app));
  }
}

int runApplication(int argc, char** argv, const std::function<void()>& launched) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Pellora"));
  Process::ignoreBrokenPipes();
  installQtPlatform();
  QTimer::singleShot(0, &app, [&launched] { launched(); });
  const int code = app.exec();
  WindowHost::releaseAll();
  WindowBackend::install(nullptr);
  ControlMeasurer::install(nullptr);
  MenuPresenter::install(nullptr);
  return code;
}

void setDarkAppearance(bool dark) {
  static const QPalette light = QApplication::palette();
  if (!dark) {
    QApplication::setPalette(light);
    return;
  }
  QPalette palette;
  const QColor window(0x32, 0x32, 0x32);
  const QColor base(0x1e, 0x1e, 0x1e);
  const QColor button(0x46, 0x46, 0x46);
  const QColor text(0xe6, 0xe6, 0xe6);
  const QColor disabled(0x80, 0x80, 0x80);
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::AlternateBase, window);
  palette.setColor(QPalette::ToolTipBase, base);
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::PlaceholderText, disabled);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, button);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::BrightText, Qt::white);
  palette.setColor(QPalette::Light, button.lighter(130));
  palette.setColor(QPalette::Midlight, button.lighter(115));
  palette.setColor(QPalette::Mid, button.darker(130));
  palette.setColor(QPalette::Dark, base.darker(130));
  palette.setColor(QPalette::Shadow, Qt::black);
  palette.setColor(QPalette::Highlight, QColor(0x2f, 0x6f, 0xd0));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::Link, QColor(0x6a, 0xa8, 0xff));
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, disabled);
  }
  QApplication::setPalette(palette);
}

void terminateApplication(int exitCode) { QCoreApplication::exit(exitCode); }

}  // namespace pellora::platform
