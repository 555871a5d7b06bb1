/*
 * Starts and stops the program's Qt platform layer. runApplication builds the QApplication,
 * installs Qt-backed implementations of the platform services (main queue, windows, measuring,
 * menus, graphics, alerts, pasteboard, dragging, popovers, open panels), schedules the launch
 * callback for the event loop's first turn, runs the loop and uninstalls afterwards.
 * installQtPlatform needs the application object to exist; its one-time hooks (control kinds,
 * layout before the loop waits, application-wide event filters) are guarded, so a later call only
 * installs the services again. uninstallQtPlatform releases the shown windows first, then sets
 * several services back to null.
 */
#include "platform/qt/Application.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QIcon>
#include <QApplication>
#include <QStyle>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "platform/core/Alert.h"
#include "platform/core/MainQueue.h"
#include "platform/core/Pasteboard.h"
#include "platform/core/Process.h"
#include "platform/qt/MnemonicStyle.h"
#include "platform/qt/QtAlertPresenter.h"
#include "platform/qt/ControlPeer.h"
#include "platform/qt/EventMonitorFilter.h"
#include "platform/qt/FieldSelectionFilter.h"
#include "platform/qt/KeyEquivalentFilter.h"
#include "platform/qt/QtAppearance.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtMarkdownParser.h"
#include "platform/qt/QtImages.h"
#include "platform/qt/QtMainExecutor.h"
#include "platform/qt/QtDragging.h"
#include "platform/qt/QtPasteboardBackend.h"
#include "platform/qt/QtMenus.h"
#include "platform/qt/QtPictureDecoder.h"
#include "platform/qt/QtOpenPanelPresenter.h"
#include "platform/qt/QtPopoverPeer.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WindowPeer.h"

namespace pellora::platform {

bool hasDisplay() {
  // Any of these set and non-empty counts; QT_QPA_PLATFORM counts on its own, so an offscreen run
  // needs no X or Wayland server.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// Text is measured, images decode and render, and light and dark follow through Qt; symbols come from the desktop's icon theme, Adwaita when
// the desktop names none.
void installQtGraphics() {
  ImageRenderer::install(std::make_shared<QtImageRenderer>());
  PictureDecoder::install(std::make_shared<QtPictureDecoder>());
  Screen::installMainScaleProvider([]() -> std::optional<double> {
    // Reads the primary screen's pixel ratio when called, and gives none while Qt has no screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return std::nullopt;
    return screen->devicePixelRatio();
  });
  TextMeasurer::install(std::make_shared<QtTextMeasurer>());
  MarkdownParser::install(std::make_shared<QtMarkdownParser>());
  installQtAppearance();
  // Without a desktop platform theme Qt looks for icon themes nowhere: add the XDG data folders.
  QStringList searchPaths = QIcon::themeSearchPaths();
  // The defaults are the XDG base directory ones used when the variables are unset; the user's
  // data folder is searched before the system ones.
  const QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
  QStringList folders{qEnvironmentVariable("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"))};
  folders += dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
  for (const QString& folder : folders) {
    const QString icons = folder + QStringLiteral("/icons");
    // Only folders that exist and are not listed yet are added, after Qt's own paths.
    if (!searchPaths.contains(icons) && QDir(icons).exists()) searchPaths.append(icons);
  }
  QIcon::setThemeSearchPaths(searchPaths);
  // hicolor is only the base theme every theme falls back on, so it is treated like no theme.
  if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
    QIcon::setThemeName(QStringLiteral("Adwaita"));
  }
  // Icons missing from the chosen theme are then looked up in Adwaita.
  QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

void installQtPlatform() {
  // Needs the application object to exist already, as runApplication creates it first.
  QCoreApplication* app = QCoreApplication::instance();
  MainQueue::install(std::make_shared<QtMainExecutor>(app));
  WindowBackend::install(std::make_shared<QtWindowBackend>());
  // One look wherever the program runs (desktop or offscreen): Qt's Fusion style, its menus'
  // mnemonics underlined while the keyboard works them.
  if (qobject_cast<QApplication*>(app) != nullptr) MnemonicStyle::install();
  ControlMeasurer::install(std::make_shared<QtControlMeasurer>());
  MenuPresenter::install(std::make_shared<QtMenuPresenter>());
  installQtGraphics();
  Alert::installPresenter(std::make_shared<QtAlertPresenter>());
  Pasteboard::installBackend(std::make_shared<QtPasteboardBackend>());
  DraggingSession::installBackend(std::make_shared<QtDraggingSessionBackend>());
  PopoverBackend::install(std::make_shared<QtPopoverBackend>());
  OpenPanel::installPresenter(std::make_shared<QtOpenPanelPresenter>());
  // The services above may be installed again on each call, but the connection and filters below
  // are added once per process; a second pass would add new filters and run each twice.
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    addStandardControlKinds();
    // The shown windows are laid out each time the event loop is about to wait for events, after
    // the events of that pass are handled.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, app,
                     &WindowHost::layoutShownWindows);
    // Each filter is parented to the application, which deletes it.
    app->installEventFilter(new PointerTracker(app));
    app->installEventFilter(new EventMonitorFilter(app));
    app->installEventFilter(new KeyEquivalentFilter(app));
    app->installEventFilter(new FieldSelectionFilter(app));
  }
}

int runApplication(int argc, char** argv, const std::function<void()>& launched) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Pellora"));
  Process::ignoreBrokenPipes();
  installQtPlatform();
  // A zero-delay timer runs the launch callback once the loop has started; launched is held by
  // reference and is still alive then, since exec returns before this function does.
  QTimer::singleShot(0, &app, [&launched] { launched(); });
  const int code = app.exec();
  // Runs after the loop has ended but while app still exists.
  uninstallQtPlatform();
  return code;
}

void uninstallQtPlatform() {
  WindowHost::releaseAll();
  WindowBackend::install(nullptr);
  Alert::installPresenter(nullptr);
  Pasteboard::installBackend(nullptr);
  DraggingSession::installBackend(nullptr);
  ControlMeasurer::install(nullptr);
  MenuPresenter::install(nullptr);
}

// Asks the running event loop to end; exec then returns exitCode, which runApplication returns.
void terminateApplication(int exitCode) { QCoreApplication::exit(exitCode); }

}  // namespace pellora::platform
