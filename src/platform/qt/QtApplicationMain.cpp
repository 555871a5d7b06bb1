#include "platform/qt/QtApplicationMain.h"

#include <QApplication>
#include <QDateTime>
#include <QTimer>
#include <cstdio>

#include "platform/core/BackgroundWork.h"
#include "platform/core/Log.h"
#include "platform/core/Process.h"
#include "platform/core/Resources.h"
#include "platform/core/SoftwareUpdater.h"
#include "platform/qt/Application.h"
#include "platform/qt/AutomationServer.h"
#include "platform/qt/QtApplicationBackend.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtLibraryMessages.h"
#include "platform/qt/QtSingleInstance.h"
#include "platform/qt/QtTerminationSignals.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainMenuLoader.h"
#include "platform/ui/Menu.h"

namespace pellora::platform {

int applicationMain(const char* programName, std::vector<std::string> paths, const std::string& productName,
                    const std::function<std::unique_ptr<ApplicationDelegate>()>& makeDelegate) {
  routeLibraryMessagesToDebugLog();
  // Qt sees the program's name alone: the paths are ours, whatever they look like.
  static int argc = 1;
  static char* argv[] = {const_cast<char*>(programName), nullptr};
  QApplication app(argc, argv);
  QApplication::setApplicationName(toQString(productName));
  QApplication::setDesktopFileName(QStringLiteral("pellora"));
  const HandOverAnswer answer = handOverToRunningProgram(paths);
  if (answer == HandOverAnswer::taken) return 0;
  if (answer == HandOverAnswer::tooManyPaths) {
    std::fputs("pellora: too many paths to hand over to the running Pellora at once\n", stderr);
    return 1;
  }
  // Its files are read once the quitting program's writes have landed.
  if (answer == HandOverAnswer::quitting) Application::shared().waitForEarlierProgram();
  listenForLaterStarts([](const std::vector<std::string>& files) { return Application::shared().openFilesOfLaterStart(files); });
  Process::ignoreBrokenPipes();
  installQtPlatform();
  installQtApplication();
  installTerminationSignals();
  Application& application = Application::shared();
  // A quitting program is no longer the program: the next start opens a window of its own.
  application.whenQuitBegins(stopBeingTheProgram);
  std::string message;
  auto mainMenu = MainMenuLoader::loadFile(resourcesDirectory() / "MainMenu.json", productName, ActionRouter::shared(), &message);
  if (mainMenu == nullptr) platformLog(message);
  application.setMainMenu(std::move(mainMenu));
  std::unique_ptr<ApplicationDelegate> delegate = makeDelegate();
  if (delegate == nullptr) fatal("no application delegate");
  application.setDelegate(delegate.get());
  application.finishLaunching(std::move(paths));
  whenQuittingProgramHasEnded([] { Application::shared().earlierProgramEnded(); });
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
  stopWaitingForQuittingProgram();
  terminationSignalsEndAtOnce();
  application.sendWillTerminate();
  WindowHost::releaseAll();
  delegate.reset();
  application.reset();
  // Work its owner dropped (pictures still being drawn) must not meet the window system torn down.
  waitForBackgroundWorkToEnd(std::chrono::seconds(3));
  Application::installBackend(nullptr);
  uninstallQtPlatform();
  programHasEnded();
  return code;
}

}  // namespace pellora::platform
