// A later start's hand-over through the runtime folder's socket: taken only when the running program
// says so; refused, or with no program listening any more (it is quitting), the start runs on its own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../core/TempDir.h"
#include "platform/qt/QtSingleInstance.h"

using namespace pellora::platform;

namespace {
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
    if (previous) {
      ::setenv("XDG_RUNTIME_DIR", previous->c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
  }
  // A later start's hand-over, from a thread of its own while this one runs the event loop.
  bool handOver(const std::vector<std::string>& paths) {
    std::atomic<bool> done{false};
    bool taken = false;
    std::thread start([&] {
      taken = handOverToRunningProgram(paths);
      done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done && std::chrono::steady_clock::now() < deadline) QCoreApplication::processEvents();
    start.join();
    return taken;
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
  EXPECT_TRUE(handOver({"/photos/a.jpg", "/photos/b c"}));
  EXPECT_TRUE(handOver({}));
  takes = false;  // quitting: it takes no more
  EXPECT_FALSE(handOver({"/photos/d.jpg"}));
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0], (std::vector<std::string>{"/photos/a.jpg", "/photos/b c"}));
  EXPECT_TRUE(received[1].empty());
  EXPECT_EQ(received[2], std::vector<std::string>{"/photos/d.jpg"});

  // Its event loop has ended: nothing is there to answer.
  stopListeningForLaterStarts();
  EXPECT_FALSE(handOver({"/photos/e.jpg"}));
  EXPECT_EQ(received.size(), 3u);
}
