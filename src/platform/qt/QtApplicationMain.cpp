#include "platform/qt/QtApplicationMain.h"

#include <QApplication>
#include <QDateTime>
#include <QTimer>
#include <QDir>
#include <QFileInfo>

#include "platform/core/BackgroundWork.h"
#include "platform/core/Log.h"
#include "platform/core/Process.h"
#include "platform/core/Resources.h"
#include "platform/core/SoftwareUpdater.h"
#include "platform/qt/Application.h"
#include "platform/qt/AutomationServer.h"
#include "platform/qt/QtApplicationBackend.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtSingleInstance.h"
#include "platform/qt/QtTerminationSignals.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainMenuLoader.h"
#include "platform/ui/Menu.h"

namespace pellora::platform {

namespace {
// The arguments after the program's name, as absolute paths (Qt has taken its own options).
std::vector<std::string> pathsFromArguments() {
  std::vector<std::string> paths;
  const QStringList arguments = QCoreApplication::arguments();
  bool optionsEnded = false;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    if (arguments[i].isEmpty()) continue;
    // "--" ends the options: the words after it are paths, even those that begin with a dash.
    if (!optionsEnded && arguments[i] == QLatin1String("--")) {
      optionsEnded = true;
      continue;
    }
    paths.push_back(QDir::cleanPath(QFileInfo(arguments[i]).absoluteFilePath()).toStdString());
  }
  return paths;
}
}  // namespace

int applicationMain(int argc, char** argv, const std::string& productName,
                    const std::function<std::unique_ptr<ApplicationDelegate>()>& makeDelegate) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(toQString(productName));
  QApplication::setDesktopFileName(QStringLiteral("pellora"));
  const std::vector<std::string> paths = pathsFromArguments();
  if (handOverToRunningProgram(paths)) return 0;
  listenForLaterStarts([](const std::vector<std::string>& files) { return Application::shared().openFilesOfLaterStart(files); });
  Process::ignoreBrokenPipes();
  installQtPlatform();
  installQtApplication();
  installTerminationSignals();
  Application& application = Application::shared();
  std::string message;
  auto mainMenu = MainMenuLoader::loadFile(resourcesDirectory() / "MainMenu.json", productName, ActionRouter::shared(), &message);
  if (mainMenu == nullptr) platformLog(message);
  application.setMainMenu(std::move(mainMenu));
  std::unique_ptr<ApplicationDelegate> delegate = makeDelegate();
  if (delegate == nullptr) fatal("no application delegate");
  application.setDelegate(delegate.get());
  application.finishLaunching(paths);
  AutomationServer::startIfEnabled();
  // The updater's own schedule: a check at launch once its interval has passed.
  QTimer::singleShot(0, &app, [] {
    if (SoftwareUpdater* updater = SoftwareUpdater::shared()) {
      updater->checkInBackgroundIfDue(static_cast<double>(QDateTime::currentSecsSinceEpoch()));
    }
  });
  const int code = app.exec();
  // Quitting: a later start opens a window of its own rather than hand its paths to this one.
  stopListeningForLaterStarts();
  terminationSignalsEndAtOnce();
  application.sendWillTerminate();
  WindowHost::releaseAll();
  delegate.reset();
  application.reset();
  // Work its owner dropped (pictures still being drawn) must not meet the window system torn down.
  waitForBackgroundWorkToEnd(std::chrono::seconds(3));
  Application::installBackend(nullptr);
  uninstallQtPlatform();
  return code;
}

}  // namespace pellora::platform
