#include "platform/qt/QtSingleInstance.h"

#include <QCryptographicHash>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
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
#include "platform/core/MainQueue.h"
#include "platform/core/PrivateFolder.h"
#include "platform/core/UserDefaults.h"
#include "platform/qt/HandOverMessage.h"

namespace pellora::platform {

namespace {
using Clock = std::chrono::steady_clock;
// A start that has waited this long for the running program says that the program is busy.
constexpr auto busyAfter = std::chrono::seconds(3);
// A start looks again this often for the lock set free or the program's socket listening.
constexpr auto lookAgain = std::chrono::milliseconds(50);
// The longest message a program takes: tens of thousands of paths fit many times over.
constexpr qsizetype maxMessageBytes = qsizetype{64} << 20;
// A program that became the program while another quits looks this long for the quitting one's
// socket when its queue of connections is full.
constexpr auto quittingConnectionWait = std::chrono::seconds(10);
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

// Held by the program for its life, or until it begins to quit: whoever holds it is the program.
std::string programLockPath(const std::string& socket) { return socket + ".program"; }
std::atomic<int> programLock{-1};

// Takes the program's lock; false while another program holds it. A lock that cannot be made at
// all leaves this start on its own, as without a runtime folder.
bool takeProgramLock(const std::string& socket) {
  const int fd = ::open(programLockPath(socket).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    platformLog(std::string("Later starts open windows of their own: ") + std::strerror(errno));
    return true;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    ::close(fd);
    return false;
  }
  if (const int before = programLock.exchange(fd); before >= 0) ::close(before);
  return true;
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

bool addressOf(const std::string& path, sockaddr_un* address) {
  *address = sockaddr_un{};
  address->sun_family = AF_UNIX;
  if (path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// A connection to the socket under the name, or -1 with errno set: ENOENT or ECONNREFUSED when
// nobody listens there, EAGAIN when its queue of connections is full.
int connectTo(const std::string& path) {
  sockaddr_un address{};
  if (!addressOf(path, &address)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
  const int error = errno;
  ::close(fd);
  errno = error;
  return -1;
}

// Says once, when the start has waited a few seconds, that the running program is busy.
class BusyNotice {
 public:
  void lookAtTheTime() {
    if (told_ || Clock::now() - began_ < busyAfter) return;
    told_ = true;
    std::fputs("pellora: the running Pellora is busy; its window takes these files once it answers (waiting)\n", stderr);
  }
  // How long a wait may last before the notice is due; -1: no limit.
  int millisecondsLeft() const {
    if (told_) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(began_ + busyAfter - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
  }

 private:
  Clock::time_point began_ = Clock::now();
  bool told_ = false;
};

enum class Reply { took, refused, none };

// Sends the message and waits for the program's answer for as long as the connection lasts.
Reply exchange(int connection, const QByteArray& message, BusyNotice& busy) {
  qsizetype sent = 0;
  for (;;) {
    pollfd watched{connection, static_cast<short>(POLLIN | (sent < message.size() ? POLLOUT : 0)), 0};
    const int ready = ::poll(&watched, 1, busy.millisecondsLeft());
    busy.lookAtTheTime();
    if (ready < 0 && errno != EINTR) return Reply::none;
    if (ready <= 0) continue;
    if ((watched.revents & POLLIN) != 0) {
      char answer = 0;
      const ssize_t count = ::read(connection, &answer, 1);
      if (count == 1) return answer == took ? Reply::took : answer == refused ? Reply::refused : Reply::none;
      if (count == 0 || (errno != EINTR && errno != EAGAIN)) return Reply::none;
    } else if ((watched.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
      return Reply::none;
    }
    if ((watched.revents & POLLOUT) != 0) {
      const ssize_t count = ::send(connection, message.constData() + sent, static_cast<std::size_t>(message.size() - sent), MSG_NOSIGNAL);
      if (count > 0) {
        sent += count;
      } else if (errno != EINTR && errno != EAGAIN) {
        return Reply::none;
      }
    }
  }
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
// that it learns when this program has ended; what it sends then is dropped. A message longer
// than any start sends is refused unanswered: its connection is closed.
void serve(int connection, QObject* owner, const std::function<bool(std::vector<std::string>)>& received) {
  auto* socket = new QLocalSocket(owner);
  if (!socket->setSocketDescriptor(connection, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
    ::close(connection);
    delete socket;
    return;
  }
  socket->setReadBufferSize(1 << 20);
  auto message = std::make_shared<std::pair<QByteArray, bool>>();  // the bytes, and whether answered
  const auto take = [socket, message, received] {
    if (message->second) {
      socket->skip(socket->bytesAvailable());
      return;
    }
    message->first += socket->readAll();
    if (message->first.size() > maxMessageBytes) {
      platformLog("A later start's message is too long: it is refused");
      message->second = true;
      message->first = QByteArray();
      socket->abort();
      socket->deleteLater();
      return;
    }
    if (!isWhole(message->first)) return;
    message->second = true;
    const bool taken = received(pathsOf(message->first));
    message->first = QByteArray();
    socket->write(QByteArray(1, taken ? took : refused));
    socket->flush();
    if (taken) socket->disconnectFromServer();
  };
  QObject::connect(socket, &QLocalSocket::readyRead, socket, take);
  QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  take();  // what arrived with the connection
}

// The wait of the program for a program that is quitting: a blocking poll on the connection to it
// (which ends with that program) and on a pipe that cancels it.
struct QuittingWait {
  int connection = -1;
  int cancel[2] = {-1, -1};
  std::thread thread;
};
int quittingConnection = -1;
std::unique_ptr<QuittingWait> quittingWait;

void waitForTheEnd(int connection, int cancelled, std::function<void()> ended) {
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
  MainQueue::async(std::move(ended));
}

// This start holds the program's lock: a program still listening under the name is one that let
// go of it as it began to quit. The connection to it stays open until it has ended.
HandOverAnswer becomeTheProgram(const std::string& path) {
  const auto giveUp = Clock::now() + quittingConnectionWait;
  int connection = connectTo(path);
  while (connection < 0 && errno == EAGAIN && Clock::now() < giveUp) {
    std::this_thread::sleep_for(lookAgain);
    connection = connectTo(path);
  }
  if (connection < 0) return HandOverAnswer::noProgram;
  if (quittingConnection >= 0) ::close(quittingConnection);
  quittingConnection = connection;
  return HandOverAnswer::quitting;
}
}  // namespace

HandOverAnswer handOverToRunningProgram(const std::vector<std::string>& paths) {
  const std::string path = socketPath();
  if (path.empty()) return HandOverAnswer::noProgram;
  const QByteArray message = messageOf(paths);
  BusyNotice busy;
  for (;;) {
    if (takeProgramLock(path)) return becomeTheProgram(path);
    if (message.size() > maxMessageBytes) return HandOverAnswer::tooManyPaths;
    // The program lives. Its socket may not be listening yet (it has just taken the lock), or its
    // queue of connections may be full: it is looked for again.
    const int connection = connectTo(path);
    const Reply reply = connection >= 0 ? exchange(connection, message, busy) : Reply::none;
    if (connection >= 0) ::close(connection);
    if (reply == Reply::took) {
      printLine("Handed the paths over to the running program");
      return HandOverAnswer::taken;
    }
    // Refused: it quits, and has let go of the lock. Otherwise it has ended, or is not listening yet.
    std::this_thread::sleep_for(lookAgain);
    busy.lookAtTheTime();
  }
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
  if (!addressOf(path, &address)) {
    platformLog("Later starts open windows of their own: the runtime folder's path is too long");
    return;
  }
  auto made = std::make_unique<Listener>();
  made->path = path;
  made->fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  struct stat bound {};
  {
    const NameLock lock(path);
    // This program holds the program's lock: a socket under the name is that of a program that
    // quits, or was left by one that ended. The name becomes this program's.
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
                   [notifier, fd = made->fd, owner = made->owner.get(), received = std::move(received)] {
                     int connection = -1;
                     while ((connection = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0) serve(connection, owner, received);
                     // Out of file descriptors (thousands of connections held open): the waiting ones
                     // are taken a while later, rather than the loop spinning on them meanwhile.
                     if (errno == EMFILE || errno == ENFILE) {
                       notifier->setEnabled(false);
                       QTimer::singleShot(1000, notifier, [notifier] { notifier->setEnabled(true); });
                     }
                   });
  listener = std::move(made);
}

void stopBeingTheProgram() {
  if (const int fd = programLock.exchange(-1); fd >= 0) ::close(fd);
}

void stopListeningForLaterStarts() {
  stopBeingTheProgram();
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
