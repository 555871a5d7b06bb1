/*
 * Implements the application and workspace backends on Qt and wires Qt's application signals to
 * the shared Application. Window operations look up the WindowHost of a Window and act on it.
 * showMainMenu first attaches a peer when the window has none. installQtApplication replaces the
 * backends on every call. It makes the signal connections, the focus responder link and the
 * desktop appearance only on the first call, and it expects a QGuiApplication to exist already.
 */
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
  // A window without a peer has no host yet, so it is attached through the installed window
  // backend first; only then can the host lookup below succeed.
  if (window.peer() == nullptr && WindowBackend::installed() != nullptr) WindowBackend::installed()->attach(window);
  if (WindowHost* host = WindowHost::of(window)) host->setMenuBar(makeMainMenuBar(menu));
}

void QtApplicationBackend::miniaturize(Window& window) {
  if (WindowHost* host = WindowHost::of(window)) host->showMinimized();
}

void QtApplicationBackend::zoom(Window& window) {
  // Zoom toggles: a maximized host goes back to its normal size, and any other host is maximized.
  if (WindowHost* host = WindowHost::of(window)) host->isMaximized() ? host->showNormal() : host->showMaximized();
}

// Every shown window raised, the main window (the one with the menu bar) last and active.
void QtApplicationBackend::arrangeInFront() {
  QWidget* main = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    // Hidden, minimized and popup windows are skipped, so they are neither raised nor chosen as
    // the main window.
    if (!window->isVisible() || window->isMinimized() || window->windowType() == Qt::Popup) continue;
    window->raise();
    // The first visible host with a menu bar becomes the main window; later ones are only raised.
    if (const auto* host = dynamic_cast<WindowHost*>(window); main == nullptr && host != nullptr && host->menuBar() != nullptr) {
      main = window;
    }
  }
  // With no menu-bar host among them, the currently active window is the one raised last instead.
  if (main == nullptr) main = QApplication::activeWindow();
  // An open alert stays above the window it waits over, and keeps the keys.
  if (QWidget* modal = QApplication::activeModalWidget()) main = modal;
  if (main == nullptr) return;
  main->raise();
  main->activateWindow();
}

void QtWorkspaceBackend::openURL(const std::string& url) { QDesktopServices::openUrl(QUrl(toQString(url))); }

void QtWorkspaceBackend::beep() { QApplication::beep(); }

void installQtApplication() {
  static bool installed = false;
  Application::installBackend(std::make_shared<QtApplicationBackend>());
  Workspace::installBackend(std::make_shared<QtWorkspaceBackend>());
  SoftwareUpdater::installFeedReader(std::make_shared<QtUpdateFeedReader>());
  // The backends are swapped on each call, while the static flag keeps the signal connections from
  // being made twice.
  if (installed) return;
  installed = true;
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  // Qt never quits by itself: every way out asks the delegate.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(app, &QGuiApplication::lastWindowClosed, app, [] { Application::shared().lastWindowClosed(); });
  // When the session manager asks for data, the workspace's power-off notice goes out before
  // termination is requested.
  QObject::connect(app, &QGuiApplication::commitDataRequest, app, [](QSessionManager&) {
    Workspace::shared().postWillPowerOff();
    Application::shared().terminate();
  });
  QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { Application::shared().sendWillTerminate(); });
  QObject::connect(app, &QGuiApplication::applicationStateChanged, app,
                   [](Qt::ApplicationState state) { Application::shared().activeChanged(state == Qt::ApplicationActive); });
  // Static, so the pointer handed to the link stays valid for the rest of the process.
  static QtFocusResponder focusResponder;
  ActionRouter::shared().setFirstResponderLink([]() -> ActionResponder* { return &focusResponder; });
  installQtDesktopAppearance();
}

}  // namespace pellora::platform
