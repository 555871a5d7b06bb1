// The status line's reads of the engines' progress: the main thread never waits for an engine,
// one read runs at a time, and the records it brings back are what the line shows next.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "app/EngineProgressReader.h"
#include "platform/core/PumpedMainExecutor.h"

namespace pellora {

TEST(EngineProgressReader, AnEngineBusyElsewhereNeverHoldsTheMainThread) {
  const auto main = platform::PumpedMainExecutor::install();
  std::mutex mutex;
  std::condition_variable changed;
  bool released = false;
  std::atomic<int> reads{0};
  OutputEngineViewModel scanning;
  scanning.activeStage = OutputOperationTypeEnum::scanning;
  scanning.currentItemProcessing = 250;
  WriteEngineViewModel writing;
  writing.isActive = true;
  writing.totalFileCount = 5;
  {
    EngineProgressReader reader(
        [&] {
          ++reads;
          std::unique_lock lock(mutex);
          changed.wait(lock, [&] { return released; });  // the engine's queue is busy
          return scanning;
        },
        [&] { return writing; });

    EXPECT_EQ(reader.request().output, OutputEngineViewModel{});
    ASSERT_TRUE(main->runUntil([&] { return reads.load() == 1; }, 10));
    // Ten ticks while the engine is busy: each answers at once with what was read last, and
    // starts no second read.
    for (int tick = 0; tick < 10; ++tick) {
      EXPECT_EQ(reader.request().output, OutputEngineViewModel{});
      main->drain();
    }
    EXPECT_EQ(reads.load(), 1);

    {
      std::lock_guard lock(mutex);
      released = true;
    }
    changed.notify_all();
    ASSERT_TRUE(main->runUntil([&] { return reader.latest().output == scanning; }, 10));
    EXPECT_TRUE(reader.latest().write.isActive);
    EXPECT_EQ(reader.latest().write.totalFileCount, 5);
    // The next tick starts the next read.
    reader.request();
    ASSERT_TRUE(main->runUntil([&] { return reads.load() == 2; }, 10));
  }
  main->drain();
}

}  // namespace pellora
