#include "platform/qt/QtSingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/PrivateFolder.h"
#include "platform/core/UserDefaults.h"

namespace pellora::platform {

namespace {
// A start waits this long for the running program's answer (its main thread may be busy a while).
constexpr int answerWaitMilliseconds = 10000;
const char took = '1';
const char refused = '0';

// The socket for the settings file in use, or empty without a private runtime folder.
std::string socketPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string why;
  if (runtime == nullptr || *runtime == '\0' || !isPrivateFolder(runtime, &why)) return {};
  const QByteArray settings = QByteArray::fromStdString(std::filesystem::absolute(UserDefaults::standardFilePath()).string());
  const QByteArray digest = QCryptographicHash::hash(settings, QCryptographicHash::Sha256).toHex().left(16);
  return std::string(runtime) + "/pellora-" + digest.toStdString() + ".socket";
}

// Held while a program puts its socket under the name or takes it away, so that a program ending
// never removes a name that a later one is putting its own socket under at that moment.
class NameLock {
 public:
  explicit NameLock(const std::string& socket) : fd_(::open((socket + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~NameLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  NameLock(const NameLock&) = delete;
  NameLock& operator=(const NameLock&) = delete;

 private:
  int fd_;
};

// Paths travel as their bytes, each ended by a zero byte; one more zero byte ends the message (no
// path is empty).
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

// This program's listening socket, and the name it was put under (its file's identity).
struct Listener {
  std::string path;
  int fd = -1;
  dev_t device = 0;
  ino_t inode = 0;
  // Parent of the notifier and of the connections of later starts.
  std::unique_ptr<QObject> owner = std::make_unique<QObject>();
};
std::unique_ptr<Listener> listener;

// One later start's connection: its paths, then the answer. A refused start stays connected, so
// that it learns when this program has ended.
void serve(int connection, QObject* owner, const std::function<bool(std::vector<std::string>)>& received) {
  auto* socket = new QLocalSocket(owner);
  if (!socket->setSocketDescriptor(connection, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
    ::close(connection);
    delete socket;
    return;
  }
  auto message = std::make_shared<std::pair<QByteArray, bool>>();  // the bytes, and whether answered
  const auto take = [socket, message, received] {
    message->first += socket->readAll();
    if (message->second || !isWhole(message->first)) return;
    message->second = true;
    const bool taken = received(pathsOf(message->first));
    message->first.clear();
    socket->write(QByteArray(1, taken ? took : refused));
    socket->flush();
    if (taken) socket->disconnectFromServer();
  };
  QObject::connect(socket, &QLocalSocket::readyRead, socket, take);
  QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  take();  // what arrived with the connection
}

// The wait of a start refused by a quitting program: a blocking poll on the connection (which ends
// with that program) and on a pipe that cancels it.
struct QuittingWait {
  int connection = -1;
  int cancel[2] = {-1, -1};
  std::thread thread;
};
int quittingConnection = -1;
std::unique_ptr<QuittingWait> quittingWait;

void waitForTheEnd(int connection, int cancelled, const std::function<void()>& ended) {
  pollfd watched[2] = {{connection, POLLIN, 0}, {cancelled, POLLIN, 0}};
  char bytes[64];
  for (;;) {
    if (::poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (watched[1].revents != 0) return;
    const ssize_t count = ::read(connection, bytes, sizeof bytes);
    if (count > 0 || (count < 0 && (errno == EINTR || errno == EAGAIN))) continue;
    break;  // closed: the program has ended
  }
  QMetaObject::invokeMethod(QCoreApplication::instance(), ended, Qt::QueuedConnection);
}
}  // namespace

HandOverAnswer handOverToRunningProgram(const std::vector<std::string>& paths) {
  const std::string path = socketPath();
  if (path.empty()) return HandOverAnswer::noProgram;
  QLocalSocket socket;
  socket.connectToServer(QString::fromLocal8Bit(path));
  if (!socket.waitForConnected(2000)) return HandOverAnswer::noProgram;
  socket.write(messageOf(paths));
  while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(answerWaitMilliseconds)) {
  }
  // The answer comes once the running program's main thread has taken the paths, or refused them.
  QByteArray answer;
  while (answer.isEmpty() && socket.waitForReadyRead(answerWaitMilliseconds)) answer += socket.readAll();
  if (answer.startsWith(took)) {
    socket.abort();
    printLine("Handed the paths over to the running program");
    return HandOverAnswer::taken;
  }
  if (answer.startsWith(refused)) {
    quittingConnection = ::fcntl(static_cast<int>(socket.socketDescriptor()), F_DUPFD_CLOEXEC, 0);
    socket.abort();
    return HandOverAnswer::quitting;
  }
  socket.abort();
  return HandOverAnswer::noProgram;
}

void whenQuittingProgramHasEnded(std::function<void()> ended) {
  if (quittingConnection < 0 || quittingWait != nullptr) {
    ended();
    return;
  }
  auto wait = std::make_unique<QuittingWait>();
  if (::pipe2(wait->cancel, O_CLOEXEC) != 0) {
    ended();
    return;
  }
  wait->connection = std::exchange(quittingConnection, -1);
  wait->thread = std::thread(waitForTheEnd, wait->connection, wait->cancel[0], std::move(ended));
  quittingWait = std::move(wait);
}

void stopWaitingForQuittingProgram() {
  if (quittingConnection >= 0) ::close(std::exchange(quittingConnection, -1));
  if (quittingWait == nullptr) return;
  [[maybe_unused]] const ssize_t written = ::write(quittingWait->cancel[1], "x", 1);
  quittingWait->thread.join();
  for (const int fd : {quittingWait->connection, quittingWait->cancel[0], quittingWait->cancel[1]}) ::close(fd);
  quittingWait.reset();
}

void listenForLaterStarts(std::function<bool(std::vector<std::string>)> received) {
  const std::string path = socketPath();
  if (path.empty() || listener != nullptr) return;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    platformLog("Later starts open windows of their own: the runtime folder's path is too long");
    return;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  auto made = std::make_unique<Listener>();
  made->path = path;
  made->fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  struct stat bound {};
  {
    const NameLock lock(path);
    // Nobody answered there, or the one that did is quitting: the name becomes this program's.
    ::unlink(path.c_str());
    if (made->fd < 0 || ::bind(made->fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(made->fd, SOMAXCONN) != 0 || ::stat(path.c_str(), &bound) != 0) {
      platformLog(std::string("Later starts open windows of their own: ") + std::strerror(errno));
      if (made->fd >= 0) ::close(made->fd);
      return;
    }
  }
  made->device = bound.st_dev;
  made->inode = bound.st_ino;
  auto* notifier = new QSocketNotifier(made->fd, QSocketNotifier::Read, made->owner.get());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                   [fd = made->fd, owner = made->owner.get(), received = std::move(received)] {
                     for (int connection; (connection = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
                       serve(connection, owner, received);
                     }
                   });
  listener = std::move(made);
}

void stopListeningForLaterStarts() {
  if (listener == nullptr) return;
  {
    const NameLock lock(listener->path);
    struct stat now {};
    if (::lstat(listener->path.c_str(), &now) == 0 && now.st_dev == listener->device && now.st_ino == listener->inode) {
      ::unlink(listener->path.c_str());
    }
  }
  listener->owner.reset();  // the notifier, and the connections: refused starts learn of the end
  ::close(listener->fd);
  listener.reset();
}

}  // namespace pellora::platform
