/*
 * Tests KVOResponder, which observes one key of a UserDefaults object. It calls its closure with
 * that object and the key on each change until it is freed, and once more during construction when
 * built hot. The cases cover exact key matching and removal counting as a change. They also cover
 * freeing the responder from inside its own callback, while another thread writes, and while a
 * callback is blocked waiting for the main queue. spinUntil and PumpedMainExecutor provide the
 * waiting and the main-thread pumping.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/MainQueue.h"
#include "../core/DebugTraces.h"
#include "../core/SpinWait.h"
#include "platform/core/PumpedMainExecutor.h"
#include "platform/core/UserDefaults.h"
#include "toolkit/variables/KVOResponder.h"

using namespace pellora;
using platform::UserDefaults;

TEST(KVOResponder, CallsItsClosureForExactlyItsKeyUntilFreed) {
  UserDefaults defaults("");
  std::vector<std::string> calls;
  auto responder = std::make_unique<KVOResponder>("Sources", defaults, false,
                                                  [&](UserDefaults& object, const std::string& keyPath) {
                                                    EXPECT_EQ(&object, &defaults);
                                                    calls.push_back(keyPath);
                                                  });
  EXPECT_TRUE(calls.empty());
  defaults.set("Sources", std::vector<std::string>{"/a"});
  defaults.set("SourcesX", 1);
  defaults.set("Source", 1);
  defaults.remove("Sources");
  // Only the set and the remove of Sources call back; SourcesX and Source are other keys and are
  // ignored.
  EXPECT_EQ(calls, (std::vector<std::string>{"Sources", "Sources"}));

  const DebugTracesOn traces;
  ::testing::internal::CaptureStdout();
  responder.reset();
  // Freeing the responder disposes of its end-of-life bag, which prints the trace line. After
  // that, a write to Sources calls nothing.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\"disposing of end of life bag\"\n");
  defaults.set("Sources", 2);
  EXPECT_EQ(calls.size(), 2u);
}

TEST(KVOResponder, HotResponderIsCalledOnceAtConstruction) {
  UserDefaults defaults("");
  int calls = 0;
  // The true argument makes the responder hot, so the closure runs once during construction,
  // before any write.
  KVOResponder responder("Columns", defaults, true, [&](UserDefaults&, const std::string&) { ++calls; });
  EXPECT_EQ(calls, 1);
}

TEST(KVOResponder, MayBeFreedFromInsideItsOwnCallback) {
  UserDefaults defaults("");
  std::unique_ptr<KVOResponder> responder;
  std::string captured = "kept alive while the callback runs";
  int calls = 0;
  // captured is a copy held by the closure, so checking it after responder.reset() shows the
  // closure is still alive while it runs.
  responder = std::make_unique<KVOResponder>("key", defaults, false, [&, captured](UserDefaults&, const std::string&) {
    ++calls;
    responder.reset();
    EXPECT_EQ(captured, "kept alive while the callback runs");
  });
  defaults.set("key", 1);
  defaults.set("key", 2);
  // The second set finds the responder already gone, so only one call is counted.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(responder);
}

TEST(KVOResponder, MayBeFreedWhileAnotherThreadNotifies) {
  UserDefaults defaults("");
  std::atomic<bool> writing{true};
  std::atomic<int> writes{0};
  std::thread writer([&] {
    for (int i = 0; writing; ++i) {
      defaults.set("busy", i);
      ++writes;
    }
  });
  bool heard = true;
  // A round in which the responder heard no write within spinUntil's limit sets heard to false,
  // which ends the loop and fails the final check.
  for (int round = 0; round < 200 && heard; ++round) {
    // Captured by value: a call under way when the responder goes may still end afterwards.
    auto calls = std::make_shared<std::atomic<int>>(0);
    auto responder = std::make_unique<KVOResponder>("busy", defaults, false, [calls](auto&, auto&) { ++*calls; });
    heard = pellora::testing::spinUntil([&] { return *calls > 0; });
    responder.reset();
    const int callsWhenFreed = *calls;
    // Two whole writes after the responder went: at most the one call under way then has ended since.
    const int writesWhenFreed = writes;
    heard = heard && pellora::testing::spinUntil([&] { return writes >= writesWhenFreed + 2; });
    // At most one call may come after reset returned, namely the one already under way.
    EXPECT_LE(*calls, callsWhenFreed + 1);
  }
  writing = false;
  writer.join();
  EXPECT_TRUE(heard) << "the responder never heard the writes";
}

TEST(KVOResponder, MayBeFreedWhileItsCallbackOnAnotherThreadWaitsForTheMainThread) {
  const auto main = pellora::platform::PumpedMainExecutor::install();
  UserDefaults defaults("");
  auto waiting = std::make_shared<std::atomic<bool>>(false);
  auto done = std::make_shared<std::atomic<bool>>(false);
  // The callback sets waiting and then blocks in MainQueue::sync until the main thread pumps the
  // empty block, after which it sets done. Both flags are shared pointers, so the closure keeps
  // them after the responder is gone.
  auto responder = std::make_unique<KVOResponder>("key", defaults, false, [waiting, done](auto&, auto&) {
    *waiting = true;
    pellora::platform::MainQueue::sync([] {});
    *done = true;
  });
  std::thread writer([&] { defaults.set("key", 1); });
  if (!pellora::testing::spinUntil([&] { return waiting->load(); })) {
    writer.join();
    FAIL() << "the responder never heard the write";
  }
  // Freed on a helper thread so that a hang shows as a failure: the main thread pumps meanwhile.
  auto freeing = std::async(std::launch::async, [&] { responder.reset(); });
  // The main thread waits here without pumping, so the callback stays blocked in MainQueue::sync.
  // reset must therefore return within 30 s without waiting for that callback to finish.
  const bool freed = freeing.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  // Pumping now lets the blocked sync run, so the callback ends and sets done.
  EXPECT_TRUE(main->runUntil([&] { return done->load(); }, 60));
  writer.join();
  freeing.wait();
  EXPECT_TRUE(freed);
}
