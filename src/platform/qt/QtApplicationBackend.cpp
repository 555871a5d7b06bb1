#include "platform/qt/QtApplicationBackend.h"

#include <QApplication>
#include <QDesktopServices>
#include <QSessionManager>
#include <QUrl>

#include "platform/qt/QtConversions.h"
#include "platform/qt/QtDesktopAppearance.h"
#include "platform/qt/QtFocusResponder.h"
#include "platform/qt/QtMainMenuBar.h"
#include "platform/qt/QtUpdateFeedReader.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowPeer.h"

namespace pellora::platform {

void QtApplicationBackend::exitEventLoop(int exitCode) { QCoreApplication::exit(exitCode); }

void QtApplicationBackend::showMainMenu(Window& window, const std::shared_ptr<Menu>& menu) {
  if (window.peer() == nullptr && WindowBackend::installed() != nullptr) WindowBackend::installed()->attach(window);
  if (WindowHost* host = WindowHost::of(window)) host->setMenuBar(makeMainMenuBar(menu));
}

void QtApplicationBackend::miniaturize(Window& window) {
  if (WindowHost* host = WindowHost::of(window)) host->showMinimized();
}

void QtApplicationBackend::zoom(Window& window) {
  if (WindowHost* host = WindowHost::of(window)) host->isMaximized() ? host->showNormal() : host->showMaximized();
}

void QtWorkspaceBackend::openURL(const std::string& url) { QDesktopServices::openUrl(QUrl(toQString(url))); }

void QtWorkspaceBackend::beep() { QApplication::beep(); }

void installQtApplication() {
  static bool installed = false;
  Application::installBackend(std::make_shared<QtApplicationBackend>());
  Workspace::installBackend(std::make_shared<QtWorkspaceBackend>());
  SoftwareUpdater::installFeedReader(std::make_shared<QtUpdateFeedReader>());
  if (installed) return;
  installed = true;
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  // Qt never quits by itself: every way out asks the delegate.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(app, &QGuiApplication::lastWindowClosed, app, [] { Application::shared().lastWindowClosed(); });
  QObject::connect(app, &QGuiApplication::commitDataRequest, app, [](QSessionManager&) {
    Workspace::shared().postWillPowerOff();
    Application::shared().terminate();
  });
  QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { Application::shared().sendWillTerminate(); });
  QObject::connect(app, &QGuiApplication::applicationStateChanged, app,
                   [](Qt::ApplicationState state) { Application::shared().activeChanged(state == Qt::ApplicationActive); });
  static QtFocusResponder focusResponder;
  ActionRouter::shared().setFirstResponderLink([]() -> ActionResponder* { return &focusResponder; });
  installQtDesktopAppearance();
}

}  // namespace pellora::platform
