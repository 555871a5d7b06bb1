/*
 * Reads the desktop's dark or light preference, first from the settings portal over D-Bus with a
 * blocking call of at most 500 ms. Otherwise it reads GNOME's setting through gsettings, waiting
 * at most 1 s. fromPortal's outer optional tells "could not ask" (try gsettings) apart from
 * "answered without a preference" (returned as is). The watcher subscribes to the portal's
 * SettingChanged for the colour-scheme key and sends each report through a zero-interval
 * single-shot timer, so the callback runs from the event loop.
 */
#include "platform/qt/QtColorSchemePreference.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "platform/ui/ColorSchemePreference.h"

namespace pellora::platform {

namespace {
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
constexpr int portalTimeoutMilliseconds = 500;
constexpr int gsettingsTimeoutMilliseconds = 1000;

// The portal's Read wraps the value in one or two variants, depending on its version.
QVariant unwrapped(QVariant value) {
  // Peels nested QDBusVariant layers until a plain value remains: a variant holding a variant
  // holding a uint yields the uint.
  while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
    value = value.value<QDBusVariant>().variant();
  }
  return value;
}

// Only a session the desktop started has a bus to ask (asking without one would start a bus).
bool hasSessionBus() { return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"); }

// Empty when there is no answer (no bus, an error reply, an empty or non-numeric reply). Engaged,
// it holds what darkFromPortalColorScheme made of the number, which may itself be empty.
std::optional<std::optional<bool>> fromPortal() {
  if (!hasSessionBus()) return std::nullopt;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return std::nullopt;
  QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, "Read");
  call << appearanceNamespace << colorSchemeKey;
  // Blocks the calling thread for at most portalTimeoutMilliseconds.
  const QDBusMessage reply = bus.call(call, QDBus::Block, portalTimeoutMilliseconds);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
  bool isNumber = false;
  const uint value = unwrapped(reply.arguments().first()).toUInt(&isNumber);
  if (!isNumber) return std::nullopt;
  return darkFromPortalColorScheme(value);
}

std::optional<bool> fromGsettings() {
  // Asked only when XDG_CURRENT_DESKTOP mentions GNOME in any case, such as "ubuntu:GNOME".
  if (!qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QStringLiteral("GNOME"), Qt::CaseInsensitive)) {
    return std::nullopt;
  }
  const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
  if (gsettings.isEmpty()) return std::nullopt;
  QProcess process;
  process.start(gsettings, {"get", "org.gnome.desktop.interface", colorSchemeKey});
  // A timeout or a non-zero exit counts as no preference; the process is killed and waited for
  // before the QProcess goes out of scope.
  if (!process.waitForFinished(gsettingsTimeoutMilliseconds) || process.exitCode() != 0) {
    process.kill();
    process.waitForFinished(gsettingsTimeoutMilliseconds);
    return std::nullopt;
  }
  // The raw output is passed whole to darkFromGnomeColorScheme, which parses it.
  return darkFromGnomeColorScheme(process.readAllStandardOutput().toStdString());
}
}  // namespace

std::optional<bool> desktopColorSchemePreference() {
  // An engaged outer value ends the search even when it holds no preference; gsettings is asked
  // only when the portal gave no answer.
  if (const auto portal = fromPortal()) return *portal;
  return fromGsettings();
}

void watchDesktopColorSchemePreference(std::function<void()> changed) {
  if (!hasSessionBus()) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  // A timer's start() slot takes the signal without a class of our own; its timeout reads again.
  auto* timer = new QTimer(QCoreApplication::instance());
  timer->setSingleShot(true);
  // Reports that arrive before the loop next turns restart the same pending timer, so `changed`
  // runs once for all of them.
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, timer, std::move(changed));
  // The match arguments limit the subscription to signals whose first two arguments are the
  // appearance namespace and the colour-scheme key.
  bus.connect(portalService, portalPath, settingsInterface, "SettingChanged", {appearanceNamespace, colorSchemeKey},
              QString(), timer, SLOT(start()));
}

}  // namespace pellora::platform
