#include "platform/qt/Application.h"

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "platform/core/MainQueue.h"
#include "platform/core/Process.h"
#include "platform/qt/QtMainExecutor.h"

namespace pellora::platform {

bool hasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

int runApplication(int argc, char** argv, const std::string& title) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Pellora"));
  Process::ignoreBrokenPipes();
  MainQueue::install(std::make_shared<QtMainExecutor>(&app));
  QWidget window;
  window.setWindowTitle(QString::fromStdString(title));
  window.resize(1100, 700);
  window.show();
  return app.exec();
}

}  // namespace pellora::platform
