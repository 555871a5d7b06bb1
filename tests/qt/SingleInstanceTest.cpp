// The program is the start that holds the runtime folder's lock; a later start hands its paths to
// it through the socket beside the lock, taken only when the running program says so, and waits
// (saying that it is busy) for as long as the program does not answer, never becoming a second
// program. A program that quits lets go of the lock: the next start becomes the program and learns
// when the quitting one has ended. A message longer than any start sends is refused unread; a
// program that ends removes the socket's name only while it is still its own; paths keep their bytes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "../core/TempDir.h"
#include "platform/core/MainQueue.h"
#include "platform/core/PumpedMainExecutor.h"
#include "platform/qt/QtSingleInstance.h"

using namespace pellora::platform;

namespace {
// Runs the event loop until `done` is called (from any thread) or a minute has passed; the loop
// sleeps in between, as the program's does.
bool runLoopUntilDone(const std::function<void(std::function<void()>)>& start) {
  QEventLoop loop;
  bool finished = false;
  start([&] {
    QMetaObject::invokeMethod(&loop, [&] {
      finished = true;
      loop.quit();
    }, Qt::QueuedConnection);
  });
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  if (!finished) loop.exec();
  return finished;
}

// Runs the event loop until `condition` holds; false after a minute (only a cap for a hang).
bool runLoopUntil(const std::function<bool()>& condition) {
  return runLoopUntilDone([&](std::function<void()> done) {
    QTimer* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [condition, poll, done] {
      if (!condition()) return;
      poll->deleteLater();
      done();
    });
    poll->start(20);
  });
}

// A connection to the socket under the name, or -1.
int connectTo(const std::filesystem::path& name) {
  const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, name.c_str(), sizeof address.sun_path - 1);
  if (::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return connection;
  ::close(connection);
  return -1;
}

// Whether another open file holds a lock on the file.
bool isLocked(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return locked;
}

bool isSticky(const std::filesystem::path& file) {
  struct stat status {};
  return ::lstat(file.c_str(), &status) == 0 && (status.st_mode & S_ISVTX) != 0;
}

// Polls `condition` (events are not run) until it holds; the limit is only a cap for a hang.
bool waitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 1200; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

// Standard error goes to a file while it lives.
class CapturedStandardError {
 public:
  explicit CapturedStandardError(const std::filesystem::path& file)
      : file_(file), saved_(::dup(2)) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    ::close(fd);
  }
  ~CapturedStandardError() {
    ::dup2(saved_, 2);
    ::close(saved_);
  }
  std::string text() const {
    std::ifstream in(file_);
    std::stringstream read;
    read << in.rdbuf();
    return read.str();
  }

 private:
  std::filesystem::path file_;
  int saved_;
};

// A private runtime folder for the test's own socket; the one before comes back afterwards.
class SingleInstance : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
    if (const char* before = std::getenv("XDG_RUNTIME_DIR")) previous = before;
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  }
  void TearDown() override {
    stopListeningForLaterStarts();
    stopWaitingForQuittingProgram();
    programHasEnded();
    if (previous) {
      ::setenv("XDG_RUNTIME_DIR", previous->c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
  }
  // This test becomes the program, and takes later starts' paths with `received`.
  void becomeTheProgram(std::function<bool(std::vector<std::string>)> received,
                        std::chrono::milliseconds idleTimeout = std::chrono::seconds(30)) {
    ASSERT_EQ(handOverToRunningProgram({}), HandOverAnswer::noProgram);
    listenForLaterStarts(std::move(received), idleTimeout);
  }
  // A later start's hand-over, from a thread of its own while this one runs the event loop.
  HandOverAnswer handOver(const std::vector<std::string>& paths) {
    HandOverAnswer answer = HandOverAnswer::noProgram;
    std::thread start;
    EXPECT_TRUE(runLoopUntilDone([&](std::function<void()> done) {
      start = std::thread([&, done] {
        answer = handOverToRunningProgram(paths);
        done();
      });
    }));
    start.join();
    return answer;
  }
  // The sockets in the runtime folder.
  std::vector<std::filesystem::path> sockets() const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(runtime.path())) {
      if (entry.is_socket()) found.push_back(entry.path());
    }
    return found;
  }
  std::filesystem::path socket() const {
    const auto found = sockets();
    return found.empty() ? std::filesystem::path() : found.front();
  }

  pellora::testing::TempDir runtime;
  std::optional<std::string> previous;
};
}  // namespace

TEST_F(SingleInstance, APathsHandOverIsTakenOnlyWhenTheRunningProgramTakesIt) {
  std::vector<std::vector<std::string>> received;
  becomeTheProgram([&](std::vector<std::string> paths) {
    received.push_back(std::move(paths));
    return true;
  });
  // Names that are not UTF-8 arrive as they were given.
  EXPECT_EQ(handOver({"/photos/a.jpg", "/photos/b c", "/photos/bad\xff\xfe.jpg", "/photos/lat\xe9in1.jpg"}),
            HandOverAnswer::taken);
  EXPECT_EQ(handOver({}), HandOverAnswer::taken);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0], (std::vector<std::string>{"/photos/a.jpg", "/photos/b c", "/photos/bad\xff\xfe.jpg",
                                                   "/photos/lat\xe9in1.jpg"}));
  EXPECT_TRUE(received[1].empty());

  // It has ended: the next start is the program.
  stopListeningForLaterStarts();
  programHasEnded();
  EXPECT_EQ(handOver({"/photos/e.jpg"}), HandOverAnswer::noProgram);
  EXPECT_EQ(received.size(), 2u);
}

// The program's main thread does not answer (it is busy): the start keeps waiting, says after a
// few seconds that the program is busy, and neither opens a socket of its own nor takes the lock;
// once the program answers, its paths are taken.
TEST_F(SingleInstance, AStartWaitsForABusyProgramAndNeverBecomesASecondOne) {
  std::vector<std::vector<std::string>> received;
  becomeTheProgram([&](std::vector<std::string> paths) {
    received.push_back(std::move(paths));
    return true;
  });
  const std::filesystem::path name = socket();
  struct stat before {};
  ASSERT_EQ(::stat(name.c_str(), &before), 0);
  std::atomic<bool> returned{false};
  std::atomic<HandOverAnswer> answer{HandOverAnswer::noProgram};
  std::thread start;
  {
    const CapturedStandardError standardError(runtime / "stderr.txt");
    start = std::thread([&] {
      answer = handOverToRunningProgram({"/photos/late.jpg"});
      returned = true;
    });
    // This thread runs no events meanwhile: the program is busy.
    ASSERT_TRUE(waitFor([&] { return returned || standardError.text().find("busy") != std::string::npos; }));
    EXPECT_FALSE(returned) << "the start did not wait for the busy program";
    EXPECT_NE(standardError.text().find("pellora: the running Pellora is busy"), std::string::npos) << standardError.text();
  }
  struct stat now {};
  ASSERT_EQ(sockets().size(), 1u);
  ASSERT_EQ(::stat(name.c_str(), &now), 0);
  EXPECT_EQ(now.st_ino, before.st_ino) << "the start put a socket of its own under the name";

  EXPECT_TRUE(runLoopUntilDone([&](std::function<void()> done) {
    QTimer* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll, done] {
      if (!returned) return;
      poll->deleteLater();
      done();
    });
    poll->start(20);
  }));
  start.join();
  EXPECT_EQ(answer, HandOverAnswer::taken);
  EXPECT_EQ(received, std::vector<std::vector<std::string>>{{"/photos/late.jpg"}});
}

// A program that quits has let go of the lock: a start then becomes the program, without handing
// its paths over (also one whose hand-over the quit overtook), and learns of the quitting program's
// end on the main queue, once it has ended and never before.
TEST_F(SingleInstance, AStartWhileTheProgramQuitsBecomesTheProgramAndLearnsOfItsEnd) {
  int asked = 0;
  becomeTheProgram([&](std::vector<std::string>) {
    ++asked;
    stopBeingTheProgram();  // the quit began while this start waited for its answer
    return false;
  });
  ASSERT_EQ(handOver({"/photos/a.jpg"}), HandOverAnswer::quitting);
  EXPECT_EQ(asked, 1);
  stopWaitingForQuittingProgram();  // that start has ended
  stopBeingTheProgram();

  const std::shared_ptr<MainExecutor> qtQueue = MainQueue::executor();
  const auto mainQueue = PumpedMainExecutor::install();
  ASSERT_EQ(handOver({"/photos/b.jpg"}), HandOverAnswer::quitting);
  EXPECT_EQ(asked, 1) << "paths were handed to a quitting program";
  std::atomic<bool> ended{false};
  std::thread::id endedOn;
  whenQuittingProgramHasEnded([&] {
    endedOn = std::this_thread::get_id();
    ended = true;
  });
  mainQueue->runUntil([] { return false; }, 0.2);
  EXPECT_FALSE(ended.load()) << "the quitting program still runs";
  stopListeningForLaterStarts();  // the quitting program ends
  programHasEnded();
  EXPECT_TRUE(mainQueue->runUntil([&] { return ended.load(); }, 60)) << "not told through the main queue";
  EXPECT_EQ(endedOn, std::this_thread::get_id()) << "told on the waiting thread";
  MainQueue::install(qtQueue);

  // Nobody was quitting: told at once.
  ended = false;
  whenQuittingProgramHasEnded([&] { ended = true; });
  EXPECT_TRUE(ended.load());
}

// However long a connection's message, the program keeps at most a bounded part of it: beyond the
// longest message a start sends, the connection is closed unanswered.
TEST_F(SingleInstance, AMessageLongerThanAnyStartSendsIsRefusedAndItsConnectionClosed) {
  bool asked = false;
  becomeTheProgram([&](std::vector<std::string>) { return asked = true; });
  const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket().c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  constexpr std::size_t endless = std::size_t{200} << 20;
  std::size_t sent = 0;
  EXPECT_TRUE(runLoopUntilDone([&](std::function<void()> done) {
    std::thread([&, done] {
      const std::string chunk(1 << 20, 'x');  // never ended by two zero bytes
      while (sent < endless) {
        const ssize_t count = ::send(connection, chunk.data(), chunk.size(), MSG_NOSIGNAL);
        if (count <= 0) break;
        sent += static_cast<std::size_t>(count);
      }
      done();
    }).detach();
  }));
  EXPECT_LT(sent, endless) << "the program read the whole endless message";
  EXPECT_FALSE(asked);
  ::close(connection);
}

// A program started while another quits puts its own socket under the name; the quitting one,
// ending, leaves that socket alone, so that later starts still reach the newer program.
TEST_F(SingleInstance, AProgramRemovesOnlyItsOwnSocketAtItsEnd) {
  listenForLaterStarts([](std::vector<std::string>) { return false; });
  const std::filesystem::path name = socket();
  ASSERT_FALSE(name.empty());
  // The newer program: the name now holds its socket.
  ASSERT_TRUE(std::filesystem::remove(name));
  const int newer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, name.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(newer, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(newer, 4), 0);

  stopListeningForLaterStarts();
  EXPECT_EQ(socket(), name) << "the newer program's socket was removed";
  const int start = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  EXPECT_EQ(::connect(start, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(start);
  ::close(newer);

  // Its own socket it removes.
  std::filesystem::remove(name);
  listenForLaterStarts([](std::vector<std::string>) { return true; });
  ASSERT_FALSE(socket().empty());
  stopListeningForLaterStarts();
  EXPECT_TRUE(socket().empty());
}

// The runtime folder's cleanup leaves the lock files and the socket alone (their sticky bit), and
// what is removed all the same is put back while the program lives: the lock, held again, and the
// socket, which later starts reach. A start that reaches the program hands over to it, whatever
// the lock file says.
TEST_F(SingleInstance, TheProgramKeepsItsLockFilesAndSocketInPlace) {
  int asked = 0;
  becomeTheProgram([&](std::vector<std::string>) { return ++asked > 0; });
  const std::filesystem::path name = socket();
  const std::filesystem::path program = name.string() + ".program";
  const std::filesystem::path writing = name.string() + ".writing";
  for (const auto& file : {name, program, writing}) EXPECT_TRUE(isSticky(file)) << file;

  ASSERT_TRUE(std::filesystem::remove(program));
  EXPECT_EQ(handOver({"/photos/a.jpg"}), HandOverAnswer::taken) << "a start became a second program";
  EXPECT_TRUE(runLoopUntil([&] { return isLocked(program); })) << "the lock was not put back";
  EXPECT_TRUE(isSticky(program));

  ASSERT_TRUE(std::filesystem::remove(writing));
  EXPECT_TRUE(runLoopUntil([&] { return isLocked(writing); })) << "the writing lock was not put back";

  ASSERT_TRUE(std::filesystem::remove(name));
  EXPECT_TRUE(runLoopUntil([&] { return socket() == name; })) << "the socket was not put back";
  EXPECT_TRUE(isSticky(name));
  EXPECT_EQ(handOver({"/photos/b.jpg"}), HandOverAnswer::taken);
  EXPECT_EQ(asked, 2);

}

// A program that quits still writes; a start while it does becomes the program and waits; that
// start's program quits and ends before the first has ended: a start then waits all the same, and
// reads once the first program has ended.
TEST_F(SingleInstance, AStartWaitsForEveryProgramStillWritingHoweverManyCameAndWent) {
  becomeTheProgram([](std::vector<std::string>) { return true; });
  stopBeingTheProgram();
  stopListeningForLaterStarts();  // its event loop ended: it writes its last files

  ASSERT_EQ(handOver({"/photos/second.jpg"}), HandOverAnswer::quitting);
  listenForLaterStarts([](std::vector<std::string>) { return true; });
  EXPECT_FALSE(socket().empty());
  // The second program is quit while it still waits: it ends, never having written.
  stopWaitingForQuittingProgram();
  stopListeningForLaterStarts();
  EXPECT_TRUE(socket().empty());

  ASSERT_EQ(handOver({"/photos/third.jpg"}), HandOverAnswer::quitting) << "the third start did not wait";
  std::atomic<bool> ended{false};
  whenQuittingProgramHasEnded([&] { ended = true; });
  programHasEnded();  // the first program's writes have landed
  EXPECT_TRUE(runLoopUntil([&] { return ended.load(); }));
}

// Many connections, each sending a message that never ends but stays under the longest a start
// sends: the bytes the program holds over all of them are bounded, so some are closed; and a
// connection that sends nothing for the idle time is closed.
TEST_F(SingleInstance, TheBytesHeldOverAllConnectionsAreBoundedAndAnIdleConnectionIsClosed) {
  bool asked = false;
  becomeTheProgram([&](std::vector<std::string>) { return asked = true; }, std::chrono::seconds(1));
  constexpr int connections = 6;
  constexpr std::size_t each = std::size_t{60} << 20;  // under the longest message
  std::vector<int> sockets;
  for (int i = 0; i < connections; ++i) sockets.push_back(connectTo(socket()));
  std::atomic<int> finished{0};
  std::atomic<int> closed{0};
  std::vector<std::thread> senders;
  for (const int connection : sockets) {
    ASSERT_GE(connection, 0);
    senders.emplace_back([&, connection] {
      const std::string chunk(1 << 20, 'x');  // never ended by two zero bytes
      for (std::size_t sent = 0; sent < each;) {
        const ssize_t count = ::send(connection, chunk.data(), std::min(chunk.size(), each - sent), MSG_NOSIGNAL);
        if (count <= 0) {
          ++closed;
          break;
        }
        sent += static_cast<std::size_t>(count);
      }
      ++finished;
    });
  }
  // Each sender ends, having sent its whole message or found its connection closed.
  EXPECT_TRUE(runLoopUntil([&] { return finished == connections; }));
  for (std::thread& sender : senders) sender.join();
  EXPECT_GT(closed.load(), 0) << "the program held every connection's whole message";
  EXPECT_FALSE(asked);
  for (const int connection : sockets) ::close(connection);

  // Silent after connecting: closed, once the idle time has passed without a byte.
  const int silent = connectTo(socket());
  ASSERT_GE(silent, 0);
  ASSERT_EQ(::fcntl(silent, F_SETFL, O_NONBLOCK), 0);
  EXPECT_TRUE(runLoopUntil([&] {
    char byte = 0;
    return ::read(silent, &byte, 1) == 0;
  })) << "the silent connection stays open";
  ::close(silent);
}
