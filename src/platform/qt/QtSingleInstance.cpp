#include "platform/qt/QtSingleInstance.h"

#include <QCryptographicHash>
#include <QFileSystemWatcher>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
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
#include "platform/qt/RuntimeLockFile.h"

namespace pellora::platform {

namespace {
using Clock = std::chrono::steady_clock;
// A start that has waited this long for the running program says that the program is busy.
constexpr auto busyAfter = std::chrono::seconds(3);
// A start looks again this often for the lock set free or the program's socket listening; a
// program waiting for a quitting one looks this often whether it has ended.
constexpr auto lookAgain = std::chrono::milliseconds(50);
// The longest message a program takes: tens of thousands of paths fit many times over.
constexpr qsizetype maxMessageBytes = qsizetype{64} << 20;
// The most a program holds of the messages of all its connections at once.
constexpr qsizetype maxHeldBytes = qsizetype{128} << 20;
// How often the program looks whether its lock files and socket are still in place, besides
// when the runtime folder changes.
constexpr int keepInPlaceEveryMilliseconds = 60 * 1000;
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

// Held exclusively by the program, until it begins to quit: whoever holds it is the program.
std::string programLockPath(const std::string& socket) { return socket + ".program"; }
// Held shared by every program until it has ended, its writes landed: a program that finds it
// held by another waits before it reads, however many programs came and went in between.
std::string writingLockPath(const std::string& socket) { return socket + ".writing"; }

// This program's locks. A test runs several "programs" in one process; their threads meet here.
struct HeldLocks {
  std::mutex mutex;
  RuntimeLockFile program;
  RuntimeLockFile writing;
  // Open, not yet held: the writing lock of a program that waits for a quitting one.
  RuntimeLockFile waiting;
};
HeldLocks& held() {
  static auto* locks = new HeldLocks;
  return *locks;
}

// Takes the program's lock; false while another program holds it. A lock that cannot be made at
// all leaves this start on its own, as without a runtime folder.
bool takeProgramLock(const std::string& socket) {
  RuntimeLockFile lock;
  switch (lock.open(programLockPath(socket), LOCK_EX)) {
    case RuntimeLockFile::Result::heldElsewhere:
      return false;
    case RuntimeLockFile::Result::unavailable:
      platformLog(std::string("Later starts open windows of their own: ") + std::strerror(errno));
      return true;
    case RuntimeLockFile::Result::locked:
      break;
  }
  const std::lock_guard guard(held().mutex);
  held().program = std::move(lock);
  return true;
}

// Held while a program puts its socket under the name or takes it away, so that a program ending
// never removes a name that a later one is putting its own socket under at that moment.
class NameLock {
 public:
  explicit NameLock(const std::string& socket)
      : fd_(::open((socket + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR | S_ISVTX)) {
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
  std::function<bool(std::vector<std::string>)> received;
  std::chrono::milliseconds idleTimeout{};
  // Parent of the notifier, of the watch on the runtime folder and of the connections of later starts.
  std::unique_ptr<QObject> owner = std::make_unique<QObject>();
  QSocketNotifier* notifier = nullptr;
};
std::unique_ptr<Listener> listener;

// Bytes of unanswered messages held over all connections (main thread).
qsizetype heldBytes = 0;

// What a connection has sent of its message, counted among the bytes held while it is kept.
struct Message {
  QByteArray bytes;
  bool answered = false;
  void add(const QByteArray& more) {
    bytes += more;
    heldBytes += more.size();
  }
  void release() {
    heldBytes -= bytes.size();
    bytes = QByteArray();
  }
  ~Message() { release(); }
  Message() = default;
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;
};

// One later start's connection: its paths, then the answer. A refused start may stay connected;
// what it sends then is dropped. A message longer than any start sends, one for which the bytes
// held over all connections would pass their bound, and a connection that sends nothing for the
// idle time before its message is whole are refused unanswered: the connection is closed.
void serve(int connection, const Listener& listening) {
  auto* socket = new QLocalSocket(listening.owner.get());
  if (!socket->setSocketDescriptor(connection, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
    ::close(connection);
    delete socket;
    return;
  }
  socket->setReadBufferSize(1 << 20);
  auto message = std::make_shared<Message>();
  auto* idle = new QTimer(socket);
  idle->setSingleShot(true);
  idle->setInterval(listening.idleTimeout);
  const auto drop = [socket, message, idle](const char* why) {
    platformLog(why);
    message->answered = true;
    message->release();
    idle->stop();
    socket->abort();
    socket->deleteLater();
  };
  const auto take = [socket, message, idle, drop, received = listening.received] {
    if (message->answered) {
      socket->skip(socket->bytesAvailable());
      return;
    }
    const QByteArray arrived = socket->readAll();
    if (arrived.isEmpty()) return;
    idle->start();
    message->add(arrived);
    if (message->bytes.size() > maxMessageBytes) return drop("A later start's message is too long: it is refused");
    if (heldBytes > maxHeldBytes) return drop("Later starts' messages hold too much at once: one is refused");
    if (!isWhole(message->bytes)) return;
    message->answered = true;
    idle->stop();
    const bool taken = received(pathsOf(message->bytes));
    message->release();
    socket->write(QByteArray(1, taken ? took : refused));
    socket->flush();
    if (taken) socket->disconnectFromServer();
  };
  QObject::connect(socket, &QLocalSocket::readyRead, socket, take);
  QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  QObject::connect(idle, &QTimer::timeout, socket, [message, take, drop] {
    const qsizetype before = message->bytes.size();
    take();  // what arrived while the event loop was busy elsewhere
    if (!message->answered && message->bytes.size() == before) drop("A later start sent nothing for a while: it is refused");
  });
  idle->start();
  take();  // what arrived with the connection
}

void acceptWaiting(Listener& listening) {
  int connection = -1;
  while ((connection = ::accept4(listening.fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0) serve(connection, listening);
  // Out of file descriptors (thousands of connections held open): the waiting ones are taken a
  // while later, rather than the loop spinning on them meanwhile.
  if ((errno == EMFILE || errno == ENFILE) && listening.notifier != nullptr) {
    QSocketNotifier* notifier = listening.notifier;
    notifier->setEnabled(false);
    QTimer::singleShot(1000, notifier, [notifier] { notifier->setEnabled(true); });
  }
}

// A new listening socket under the listener's name, replacing a socket found there: this program
// is the program. Kept from the runtime folder's cleanup by its sticky bit. False with errno set.
bool bindUnderTheName(Listener& listening) {
  sockaddr_un address{};
  if (!addressOf(listening.path, &address)) {
    errno = ENAMETOOLONG;
    return false;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  struct stat bound {};
  ::unlink(listening.path.c_str());
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
      ::chmod(listening.path.c_str(), S_IRUSR | S_IWUSR | S_ISVTX) != 0 || ::lstat(listening.path.c_str(), &bound) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return false;
  }
  if (listening.fd >= 0) {
    acceptWaiting(listening);  // those that reached the socket before its name went
    delete listening.notifier;
    ::close(listening.fd);
  }
  listening.fd = fd;
  listening.device = bound.st_dev;
  listening.inode = bound.st_ino;
  listening.notifier = new QSocketNotifier(fd, QSocketNotifier::Read, listening.owner.get());
  QObject::connect(listening.notifier, &QSocketNotifier::activated, listening.notifier, [&listening] { acceptWaiting(listening); });
  return true;
}

bool isOwnName(const Listener& listening) {
  struct stat now {};
  return ::lstat(listening.path.c_str(), &now) == 0 && now.st_dev == listening.device && now.st_ino == listening.inode;
}

// The socket's name is taken away when it is still this program's own.
void removeOwnName(const Listener& listening) {
  const NameLock lock(listening.path);
  if (isOwnName(listening)) ::unlink(listening.path.c_str());
}

// The program keeps its lock files and, while it is the program, its socket under their names:
// what was removed is put back. A live program's socket under the name (a second program's) is
// left to it.
void keepInPlace() {
  bool isTheProgram = false;
  {
    const std::lock_guard guard(held().mutex);
    held().program.keepInPlace();
    held().writing.keepInPlace();
    isTheProgram = held().program.isHeld();
  }
  if (listener == nullptr || !isTheProgram || isOwnName(*listener)) return;
  const NameLock lock(listener->path);
  if (isOwnName(*listener)) return;
  if (const int connection = connectTo(listener->path); connection >= 0 || errno == EAGAIN) {
    if (connection >= 0) ::close(connection);
    return;
  }
  if (!bindUnderTheName(*listener)) platformLog(std::string("The socket for later starts cannot be put back: ") + std::strerror(errno));
}

void watchTheRuntimeFolder(Listener& listening) {
  auto* watcher = new QFileSystemWatcher(listening.owner.get());
  watcher->addPath(QString::fromStdString(std::filesystem::path(listening.path).parent_path().string()));
  QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, watcher, [] { keepInPlace(); });
  auto* timer = new QTimer(listening.owner.get());
  QObject::connect(timer, &QTimer::timeout, timer, [] { keepInPlace(); });
  timer->start(keepInPlaceEveryMilliseconds);
}

// The wait of the program for a program that is quitting: its writing lock is tried until every
// other program has let go of it, unless a pipe cancels the wait.
struct QuittingWait {
  int cancel[2] = {-1, -1};
  std::thread thread;
};
std::unique_ptr<QuittingWait> quittingWait;

void waitForTheEnd(RuntimeLockFile writing, int cancelled, std::function<void()> ended) {
  pollfd watched{cancelled, POLLIN, 0};
  while (!writing.lock(LOCK_EX)) {
    const int ready = ::poll(&watched, 1, static_cast<int>(lookAgain.count()));
    if (ready > 0 || (ready < 0 && errno != EINTR)) return;
  }
  writing.lock(LOCK_SH);
  {
    const std::lock_guard guard(held().mutex);
    held().writing = std::move(writing);
  }
  MainQueue::async(std::move(ended));
}

// This start holds the program's lock. Another program that still holds the writing lock is one
// that quits (or more of them): this one waits for their writes before it reads.
HandOverAnswer becomeTheProgram(const std::string& path) {
  RuntimeLockFile writing;
  const RuntimeLockFile::Result result = writing.open(writingLockPath(path), LOCK_EX);
  const std::lock_guard guard(held().mutex);
  if (result == RuntimeLockFile::Result::heldElsewhere) {
    held().waiting = std::move(writing);
    return HandOverAnswer::quitting;
  }
  if (result == RuntimeLockFile::Result::locked) writing.lock(LOCK_SH);
  held().writing = std::move(writing);
  return HandOverAnswer::noProgram;
}
}  // namespace

HandOverAnswer handOverToRunningProgram(const std::vector<std::string>& paths) {
  const std::string path = socketPath();
  if (path.empty()) return HandOverAnswer::noProgram;
  const QByteArray message = messageOf(paths);
  BusyNotice busy;
  for (;;) {
    // A program listening under the name is the program, whatever its lock file says (it may have
    // been removed): a program that quits has taken its socket's name away.
    if (const int connection = connectTo(path); connection >= 0) {
      if (message.size() > maxMessageBytes) {
        ::close(connection);
        return HandOverAnswer::tooManyPaths;
      }
      const Reply reply = exchange(connection, message, busy);
      ::close(connection);
      if (reply == Reply::took) {
        printLine("Handed the paths over to the running program");
        return HandOverAnswer::taken;
      }
      // Refused: its quit began meanwhile. Otherwise it has ended.
    }
    if (takeProgramLock(path)) return becomeTheProgram(path);
    // The program lives. Its socket may not be listening yet (it has just taken the lock), its
    // queue of connections may be full, or its socket is being put back: it is looked for again.
    std::this_thread::sleep_for(lookAgain);
    busy.lookAtTheTime();
  }
}

void whenQuittingProgramHasEnded(std::function<void()> ended) {
  RuntimeLockFile writing;
  {
    const std::lock_guard guard(held().mutex);
    writing = std::move(held().waiting);
  }
  if (!writing.isOpen() || quittingWait != nullptr) {
    ended();
    return;
  }
  auto wait = std::make_unique<QuittingWait>();
  if (::pipe2(wait->cancel, O_CLOEXEC) != 0) {
    ended();
    return;
  }
  wait->thread = std::thread(waitForTheEnd, std::move(writing), wait->cancel[0], std::move(ended));
  quittingWait = std::move(wait);
}

void stopWaitingForQuittingProgram() {
  {
    const std::lock_guard guard(held().mutex);
    held().waiting.close();
  }
  if (quittingWait == nullptr) return;
  [[maybe_unused]] const ssize_t written = ::write(quittingWait->cancel[1], "x", 1);
  quittingWait->thread.join();
  for (const int fd : quittingWait->cancel) ::close(fd);
  quittingWait.reset();
}

void listenForLaterStarts(std::function<bool(std::vector<std::string>)> received, std::chrono::milliseconds idleTimeout) {
  const std::string path = socketPath();
  if (path.empty() || listener != nullptr) return;
  auto made = std::make_unique<Listener>();
  made->path = path;
  made->received = std::move(received);
  made->idleTimeout = idleTimeout;
  {
    const NameLock lock(path);
    // This program holds the program's lock: a socket under the name is that of a program that
    // quits, or was left by one that ended. The name becomes this program's.
    if (!bindUnderTheName(*made)) {
      platformLog(std::string("Later starts open windows of their own: ") + std::strerror(errno));
      return;
    }
  }
  watchTheRuntimeFolder(*made);
  listener = std::move(made);
}

void stopBeingTheProgram() {
  {
    const std::lock_guard guard(held().mutex);
    held().program.close();
  }
  if (listener != nullptr) removeOwnName(*listener);
}

void stopListeningForLaterStarts() {
  stopBeingTheProgram();
  if (listener == nullptr) return;
  listener->owner.reset();  // the notifier, and the connections: refused starts learn of the end
  ::close(listener->fd);
  listener.reset();
}

void programHasEnded() {
  const std::lock_guard guard(held().mutex);
  held().writing.close();
}

}  // namespace pellora::platform
