#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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
  EXPECT_EQ(calls, (std::vector<std::string>{"Sources", "Sources"}));

  testing::internal::CaptureStdout();
  responder.reset();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\"disposing of end of life bag\"\n");
  defaults.set("Sources", 2);
  EXPECT_EQ(calls.size(), 2u);
}

TEST(KVOResponder, HotResponderIsCalledOnceAtConstruction) {
  UserDefaults defaults("");
  int calls = 0;
  KVOResponder responder("Columns", defaults, true, [&](UserDefaults&, const std::string&) { ++calls; });
  EXPECT_EQ(calls, 1);
}

TEST(KVOResponder, MayBeFreedFromInsideItsOwnCallback) {
  UserDefaults defaults("");
  std::unique_ptr<KVOResponder> responder;
  std::string captured = "kept alive while the callback runs";
  int calls = 0;
  responder = std::make_unique<KVOResponder>("key", defaults, false, [&, captured](UserDefaults&, const std::string&) {
    ++calls;
    responder.reset();
    EXPECT_EQ(captured, "kept alive while the callback runs");
  });
  defaults.set("key", 1);
  defaults.set("key", 2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(responder);
}

TEST(KVOResponder, MayBeFreedWhileAnotherThreadNotifies) {
  UserDefaults defaults("");
  std::atomic<bool> writing{true};
  std::thread writer([&] {
    for (int i = 0; writing; ++i) defaults.set("busy", i);
  });
  std::atomic<int> lateCalls{0};
  for (int round = 0; round < 200; ++round) {
    auto alive = std::make_shared<std::atomic<bool>>(true);
    std::atomic<bool> called{false};
    auto responder = std::make_unique<KVOResponder>("busy", defaults, false, [alive, &called, &lateCalls](auto&, auto&) {
      if (!*alive) ++lateCalls;
      called = true;
    });
    while (!called) std::this_thread::yield();
    testing::internal::CaptureStdout();
    responder.reset();  // returns once no call is under way, and none follows
    testing::internal::GetCapturedStdout();
    *alive = false;
  }
  writing = false;
  writer.join();
  EXPECT_EQ(lateCalls, 0);
}
