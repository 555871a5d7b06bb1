#include "platform/qt/QtSingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/PrivateFolder.h"
#include "platform/core/UserDefaults.h"

namespace pellora::platform {

namespace {
// The socket for the settings file in use, or empty without a private runtime folder.
QString socketPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string why;
  if (runtime == nullptr || *runtime == '\0' || !isPrivateFolder(runtime, &why)) return {};
  const QByteArray settings = QByteArray::fromStdString(std::filesystem::absolute(UserDefaults::standardFilePath()).string());
  const QByteArray digest = QCryptographicHash::hash(settings, QCryptographicHash::Sha256).toHex().left(16);
  return QString::fromLocal8Bit(runtime) + QStringLiteral("/pellora-") + QString::fromLatin1(digest) +
         QStringLiteral(".socket");
}

// Paths travel as UTF-8, each ended by a zero byte.
std::vector<std::string> pathsOf(const QByteArray& message) {
  std::vector<std::string> paths;
  for (const QByteArray& path : message.split('\0')) {
    if (!path.isEmpty()) paths.push_back(path.toStdString());
  }
  return paths;
}
}  // namespace

bool handOverToRunningProgram(const std::vector<std::string>& paths) {
  const QString path = socketPath();
  if (path.isEmpty()) return false;
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(2000)) return false;
  QByteArray message;
  for (const std::string& file : paths) message += QByteArray::fromStdString(file) + '\0';
  socket.write(message);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState && !socket.waitForDisconnected(5000)) return false;
  printLine("Handed the paths over to the running program");
  return true;
}

void listenForLaterStarts(std::function<void(std::vector<std::string>)> received) {
  const QString path = socketPath();
  if (path.isEmpty()) return;
  auto* server = new QLocalServer(QCoreApplication::instance());
  server->setSocketOptions(QLocalServer::UserAccessOption);
  // No program answered there: what is left is a socket of one that ended without removing it.
  QLocalServer::removeServer(path);
  if (!server->listen(path)) {
    platformLog("Later starts open windows of their own: " + server->errorString().toStdString());
    delete server;
    return;
  }
  QObject::connect(server, &QLocalServer::newConnection, server, [server, received] {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
      // The start's message is whole once it has closed its end.
      const auto take = [socket, received] {
        received(pathsOf(socket->readAll()));
        socket->deleteLater();
      };
      if (socket->state() == QLocalSocket::UnconnectedState) {
        take();
      } else {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, take);
      }
    }
  });
}

}  // namespace pellora::platform
