#include "platform/qt/QtSingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/PrivateFolder.h"
#include "platform/core/UserDefaults.h"

namespace pellora::platform {

namespace {
// A start waits this long for the running program's answer (its main thread may be busy a while).
constexpr int answerWaitMilliseconds = 10000;
const char took = '1';
const char refused = '0';

QPointer<QLocalServer> server;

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

// Paths travel as UTF-8, each ended by a zero byte; one more zero byte ends the message (no path
// is empty).
QByteArray messageOf(const std::vector<std::string>& paths) {
  QByteArray message;
  for (const std::string& file : paths) {
    if (!file.empty()) message += QByteArray::fromStdString(file) + '\0';
  }
  return message + '\0';
}

bool isWhole(const QByteArray& message) {
  return message == QByteArray(1, '\0') || message.endsWith(QByteArray(2, '\0'));
}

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
  socket.write(messageOf(paths));
  // The answer comes once the running program's main thread has taken the paths, or refused them.
  QByteArray answer;
  while (answer.isEmpty() && socket.waitForReadyRead(answerWaitMilliseconds)) answer += socket.readAll();
  socket.abort();
  if (!answer.startsWith(took)) return false;
  printLine("Handed the paths over to the running program");
  return true;
}

void listenForLaterStarts(std::function<bool(std::vector<std::string>)> received) {
  const QString path = socketPath();
  if (path.isEmpty()) return;
  server = new QLocalServer(QCoreApplication::instance());
  server->setSocketOptions(QLocalServer::UserAccessOption);
  // No program answered there: what is left is a socket of one that ended without removing it.
  QLocalServer::removeServer(path);
  if (!server->listen(path)) {
    platformLog("Later starts open windows of their own: " + server->errorString().toStdString());
    delete server;
    return;
  }
  QLocalServer* listening = server;
  QObject::connect(listening, &QLocalServer::newConnection, listening, [listening, received] {
    while (QLocalSocket* socket = listening->nextPendingConnection()) {
      struct Message {
        QByteArray bytes;
        bool answered = false;
      };
      auto message = std::make_shared<Message>();
      const auto take = [socket, message, received] {
        message->bytes += socket->readAll();
        if (message->answered || !isWhole(message->bytes)) return;
        message->answered = true;
        const bool taken = received(pathsOf(message->bytes));
        socket->write(QByteArray(1, taken ? took : refused));
        socket->flush();
        socket->disconnectFromServer();
      };
      QObject::connect(socket, &QLocalSocket::readyRead, socket, take);
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      take();  // what arrived with the connection
    }
  });
}

void stopListeningForLaterStarts() { delete server; }

}  // namespace pellora::platform
