// A later start's hand-over through the runtime folder's socket: taken only when the running program
// says so; refused, or with no program listening any more (it is quitting), the start runs on its own.
// A start refused by a quitting program learns when that program has ended; a program that ends
// removes the socket's name only while it is still its own; paths keep their bytes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "../core/TempDir.h"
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
    if (previous) {
      ::setenv("XDG_RUNTIME_DIR", previous->c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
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
  // The one socket in the runtime folder.
  std::filesystem::path socket() const {
    for (const auto& entry : std::filesystem::directory_iterator(runtime.path())) {
      if (entry.is_socket()) return entry.path();
    }
    return {};
  }

  pellora::testing::TempDir runtime;
  std::optional<std::string> previous;
};
}  // namespace

TEST_F(SingleInstance, APathsHandOverIsTakenOnlyWhenTheRunningProgramTakesIt) {
  std::vector<std::vector<std::string>> received;
  bool takes = true;
  listenForLaterStarts([&](std::vector<std::string> paths) {
    received.push_back(std::move(paths));
    return takes;
  });
  // Names that are not UTF-8 arrive as they were given.
  EXPECT_EQ(handOver({"/photos/a.jpg", "/photos/b c", "/photos/bad\xff\xfe.jpg", "/photos/lat\xe9in1.jpg"}),
            HandOverAnswer::taken);
  EXPECT_EQ(handOver({}), HandOverAnswer::taken);
  takes = false;  // quitting: it takes no more
  EXPECT_EQ(handOver({"/photos/d.jpg"}), HandOverAnswer::quitting);
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0], (std::vector<std::string>{"/photos/a.jpg", "/photos/b c", "/photos/bad\xff\xfe.jpg",
                                                   "/photos/lat\xe9in1.jpg"}));
  EXPECT_TRUE(received[1].empty());
  EXPECT_EQ(received[2], std::vector<std::string>{"/photos/d.jpg"});

  // Its event loop has ended: nothing is there to answer.
  stopListeningForLaterStarts();
  EXPECT_EQ(handOver({"/photos/e.jpg"}), HandOverAnswer::noProgram);
  EXPECT_EQ(received.size(), 3u);
}

// A start refused by a quitting program hears of its end only when that program stops (its writes
// done), never before; a start that nobody refused goes on at once.
TEST_F(SingleInstance, ARefusedStartLearnsWhenTheQuittingProgramHasEnded) {
  bool ended = false;
  whenQuittingProgramHasEnded([&] { ended = true; });
  EXPECT_TRUE(ended) << "no program was quitting";

  listenForLaterStarts([](std::vector<std::string>) { return false; });
  ASSERT_EQ(handOver({"/photos/a.jpg"}), HandOverAnswer::quitting);
  ended = false;
  whenQuittingProgramHasEnded([&] { ended = true; });
  // Another start meanwhile is refused as well: the quitting program still runs.
  EXPECT_EQ(handOver({"/photos/b.jpg"}), HandOverAnswer::quitting);
  stopWaitingForQuittingProgram();  // only the wait begun first is followed here
  EXPECT_FALSE(ended);

  ASSERT_EQ(handOver({"/photos/c.jpg"}), HandOverAnswer::quitting);
  EXPECT_TRUE(runLoopUntilDone([&](std::function<void()> done) {
    whenQuittingProgramHasEnded(std::move(done));
    stopListeningForLaterStarts();  // the quitting program ends
  }));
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
