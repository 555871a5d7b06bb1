// The write engine over a recording writer, a hand-fired scheduler and a recording alert presenter:
// merging, the flush timer, batches, held files and the alerts of each batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "WriteTestSupport.h"
#include "catalogue/Node.h"
#include "readers/DataCoordinator.h"
#include "readers/FileOperationLock.h"
#include "location/DirectTagWriter.h"
#include "location/WriteEngine.h"
#include "location/WriteOrder.h"
#include "platform/core/MainQueue.h"
#include "platform/core/PumpedMainExecutor.h"
#include "platform/core/Pasteboard.h"

using namespace pellora;
using pellora::testing::ManualScheduler;
using pellora::testing::RecordingAlertPresenter;
using pellora::testing::RecordingWriter;
using Pairs = std::vector<std::string>;

namespace {
class WriteEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main = platform::PumpedMainExecutor::install();
    platform::Alert::installPresenter(alerts);
    WriteEngine::Environment environment;
    environment.writeFile = [this](const std::string& path, const Pairs& pairs, std::string* message) {
      return writer.write(path, pairs, message);
    };
    environment.readAgain = [this](const std::shared_ptr<Node>& node) { readAgain.push_back(node->absolutePath); };
    environment.afterDelay = [this](double seconds, std::function<void()> work) {
      return scheduler.after(seconds, std::move(work));
    };
    engine = WriteEngine::make(environment);
  }
  void TearDown() override {
    writer.release();
    settle();
    platform::Alert::installPresenter(nullptr);
    // The reads each new node queued end before the test does.
    DataCoordinator::shared().queue().waitUntilAllOperationsAreFinished();
  }

  // A write of a file in a folder that does not exist; the node reads nothing from it.
  PendingWrite write(const std::string& name, Pairs pairs, std::vector<std::string>* completions = nullptr) {
    const std::string path = "/nonexistent-pellora-write/" + name;
    PendingWrite pending{path, std::move(pairs), nodeFor(path), {}};
    if (completions) {
      pending.completionHandler = [completions, name](bool success) {
        completions->push_back(name + (success ? " ok" : " failed"));
      };
    }
    return pending;
  }
  std::shared_ptr<Node> nodeFor(const std::string& path) {
    auto& node = nodes[path];
    if (!node) node = Node::make(path.substr(path.rfind('/') + 1), path, path);
    return node;
  }
  // Runs the main queue until no write waits or runs.
  void settle() {
    ASSERT_TRUE(main->runUntil([&] { return !engine->hasPendingWrites(); }, 10));
    main->drain();
  }
  std::vector<std::string> writtenPaths() {
    std::vector<std::string> paths;
    for (const auto& call : writer.calls()) paths.push_back(call.path.substr(call.path.rfind('/') + 1));
    return paths;
  }

  std::shared_ptr<platform::PumpedMainExecutor> main;
  std::shared_ptr<RecordingAlertPresenter> alerts = std::make_shared<RecordingAlertPresenter>();
  RecordingWriter writer;
  ManualScheduler scheduler;
  std::vector<std::string> readAgain;
  std::map<std::string, std::shared_ptr<Node>> nodes;
  std::shared_ptr<WriteEngine> engine;
};
}  // namespace

TEST_F(WriteEngineTest, WritesOfOneFileMergeIntoOneRunWithTheLaterValueInPlace) {
  std::vector<std::string> completions;
  engine->enqueueWrite(write("a.jpg", {"City", "Paris", "GPSLatitude#", "1"}, &completions));
  engine->enqueueWrite(write("a.jpg", {"Country", "France", "City", "Lyon"}, &completions));
  engine->flushImmediately();
  settle();
  ASSERT_EQ(writer.calls().size(), 1u);
  EXPECT_EQ(writer.calls()[0].pairs, (Pairs{"City", "Lyon", "GPSLatitude#", "1", "Country", "France"}));
  EXPECT_EQ(completions, (std::vector<std::string>{"a.jpg ok", "a.jpg ok"}));
  EXPECT_EQ(readAgain, (std::vector<std::string>{"/nonexistent-pellora-write/a.jpg"}));
  EXPECT_TRUE(alerts->alerts.empty());
  EXPECT_TRUE(engine->writeCompletePublisher->value());
}

TEST_F(WriteEngineTest, EachQueuedWriteRestartsTheFlushTimer) {
  engine->enqueueWrite(write("a.jpg", {"City", "A"}));
  ASSERT_TRUE(main->runUntil([&] { return scheduler.scheduledCount() == 1; }, 5));
  engine->enqueueWrite(write("b.jpg", {"City", "B"}));
  ASSERT_TRUE(main->runUntil([&] { return scheduler.scheduledCount() == 2; }, 5));
  EXPECT_EQ(scheduler.waiting(), (std::vector<double>{0.3}));  // the first timer was cancelled
  EXPECT_TRUE(writer.calls().empty());
  EXPECT_TRUE(engine->hasPendingWrites());
  EXPECT_EQ(scheduler.fire(0.3), 1u);
  settle();
  EXPECT_EQ(writtenPaths(), (std::vector<std::string>{"a.jpg", "b.jpg"}));
}

TEST_F(WriteEngineTest, EditsDuringABatchWaitMergedForTheNextOne) {
  writer.hold();
  engine->enqueueWrite(write("running.jpg", {"City", "A"}));
  engine->flushImmediately();
  writer.waitForCalls(1);
  const auto progress = engine->createViewModel();
  EXPECT_TRUE(progress.isActive);
  EXPECT_EQ(progress.currentFileIndex, 0);
  EXPECT_EQ(progress.totalFileCount, 1);
  EXPECT_EQ(progress.currentFilePath, "/nonexistent-pellora-write/running.jpg");

  engine->enqueueWrite(write("waiting.jpg", {"GPSLatitude#", "1", "GPSLongitude#", "2"}));
  engine->flushImmediately();  // the file now waits in the pool
  engine->enqueueWrite(write("waiting.jpg", {"City", "B"}));
  engine->enqueueWrite(write("running.jpg", {"City", "C"}));
  engine->flushImmediately();
  main->drain();
  writer.release();
  settle();
  const auto calls = writer.calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(writtenPaths(), (std::vector<std::string>{"running.jpg", "waiting.jpg", "running.jpg"}));
  EXPECT_EQ(calls[1].pairs, (Pairs{"GPSLatitude#", "1", "GPSLongitude#", "2", "City", "B"}));
  EXPECT_EQ(calls[2].pairs, (Pairs{"City", "C"}));
  EXPECT_FALSE(engine->createViewModel().isActive);
}

// Apply again while its batch runs: writes that the batch already holds, for a file not yet
// written or one written already, add no write; their handlers get that file's result, and the
// batch's one failure shows once.
TEST_F(WriteEngineTest, TheSameValuesAgainWhileTheirBatchRunsAddNoWrite) {
  writer.fail("/nonexistent-pellora-write/b.jpg", "locked");
  writer.hold();
  std::vector<std::string> completions;
  engine->enqueueWrite(write("a.jpg", {"City", "Paris", "Country", "France"}, &completions));
  auto b = write("b.jpg", {"City", "Paris"}, &completions);
  b.completionHandler = [&, recorded = b.completionHandler](bool success) {
    recorded(success);
    engine->enqueueWrite(write("a.jpg", {"Country", "France"}, &completions));  // a.jpg is done
  };
  engine->enqueueWrite(b);
  engine->flushImmediately();
  writer.waitForCalls(1);
  engine->enqueueWrite(write("a.jpg", {"City", "Paris", "Country", "France"}, &completions));
  engine->enqueueWrite(write("b.jpg", {"City", "Paris"}, &completions));
  engine->flushImmediately();
  writer.release();
  settle();
  EXPECT_EQ(writtenPaths(), (std::vector<std::string>{"a.jpg", "b.jpg"}));
  EXPECT_EQ(completions,
            (std::vector<std::string>{"a.jpg ok", "a.jpg ok", "b.jpg failed", "b.jpg failed", "a.jpg ok"}));
  EXPECT_EQ(alerts->alerts.size(), 1u);
}

TEST_F(WriteEngineTest, AFileBeingReadIsHeldBackAndRetried) {
  const std::string held = "/nonexistent-pellora-write/held.jpg";
  FileOperationLock::shared().beginMetadataRetrieval(held);
  engine->enqueueWrite(write("held.jpg", {"City", "A"}));
  engine->enqueueWrite(write("free.jpg", {"City", "B"}));
  engine->flushImmediately();
  main->runUntil([&] { return writer.calls().size() == 1 && !engine->createViewModel().isActive; }, 5);
  EXPECT_EQ(writtenPaths(), (std::vector<std::string>{"free.jpg"}));
  main->drain();
  // Alone now: polled every 0.1 seconds while the read lasts.
  const auto retryWaits = [&] { return std::ranges::count(scheduler.waiting(), WriteEngine::retryDelay) == 1; };
  ASSERT_TRUE(main->runUntil(retryWaits, 5));
  EXPECT_EQ(scheduler.fire(0.1), 1u);
  ASSERT_TRUE(main->runUntil(retryWaits, 5));
  EXPECT_EQ(writer.calls().size(), 1u);
  EXPECT_TRUE(engine->hasPendingWrites());
  FileOperationLock::shared().endMetadataRetrieval(held);
  scheduler.fire(0.1);
  settle();
  EXPECT_EQ(writtenPaths(), (std::vector<std::string>{"free.jpg", "held.jpg"}));
}

TEST_F(WriteEngineTest, OneFailureShowsItsNameAndMessage) {
  writer.fail("/nonexistent-pellora-write/c.jpg", "Permission denied");
  writer.fail("/nonexistent-pellora-write/d.jpg", "");
  std::vector<std::string> completions;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "e.jpg"}) engine->enqueueWrite(write(name, {"City", "X"}, &completions));
  engine->flushImmediately();
  settle();
  ASSERT_EQ(alerts->alerts.size(), 1u);
  EXPECT_EQ(alerts->alerts[0].messageText, "Some files could not be modified");
  EXPECT_EQ(alerts->alerts[0].informativeText, "c.jpg: Permission denied");
  EXPECT_EQ(alerts->alerts[0].buttonTitles, (std::vector<std::string>{"OK"}));
  EXPECT_EQ(alerts->alerts[0].style, platform::AlertStyle::warning);
  EXPECT_EQ(completions, (std::vector<std::string>{"a.jpg ok", "b.jpg ok", "c.jpg failed", "e.jpg ok"}));
  EXPECT_EQ(readAgain.size(), 3u);

  // A failure without a message.
  engine->enqueueWrite(write("d.jpg", {"City", "X"}));
  engine->flushImmediately();
  settle();
  ASSERT_EQ(alerts->alerts.size(), 2u);
  EXPECT_EQ(alerts->alerts[1].informativeText, "d.jpg: Unknown error");
}

TEST_F(WriteEngineTest, ManyFailuresOfferDetailsAndTheClipboard) {
  for (int i = 1; i <= 25; ++i) {
    const std::string name = "f" + std::to_string(i) + ".jpg";
    writer.fail("/nonexistent-pellora-write/" + name, "File is locked");
    engine->enqueueWrite(write(name, {"City", "X"}));
  }
  alerts->answers = {platform::Alert::firstButtonReturn + 1, platform::Alert::firstButtonReturn + 1};  // "Show Details…", then "Copy to Clipboard"
  engine->flushImmediately();
  settle();
  ASSERT_EQ(alerts->alerts.size(), 2u);
  EXPECT_EQ(alerts->alerts[0].informativeText,
            "25 files could not be modified. This may be due to permission issues or locked files.");
  EXPECT_EQ(alerts->alerts[0].buttonTitles, (std::vector<std::string>{"OK", "Show Details\u2026"}));
  const auto& details = alerts->alerts[1];
  EXPECT_EQ(details.messageText, "Failed Files");
  EXPECT_EQ(details.style, platform::AlertStyle::informational);
  EXPECT_EQ(details.buttonTitles, (std::vector<std::string>{"OK", "Copy to Clipboard"}));
  EXPECT_TRUE(details.informativeText.starts_with("1. f1.jpg\n   File is locked\n\n2. f2.jpg\n"));
  EXPECT_NE(details.informativeText.find("20. f20.jpg\n   File is locked\n\n\u2026 and 5 more files"), std::string::npos);
  EXPECT_EQ(details.informativeText.find("f21.jpg"), std::string::npos);
  const std::string copied = platform::Pasteboard::general().string(platform::Pasteboard::Type::string).value_or("");
  EXPECT_TRUE(copied.starts_with("Failed to modify the following files:\n\n/nonexistent-pellora-write/f1.jpg\n"
                                 "  Error: File is locked\n\n"));
  EXPECT_NE(copied.find("/nonexistent-pellora-write/f25.jpg\n  Error: File is locked\n\n"), std::string::npos);
}

// An alert's modal loop runs the main queue, where another batch (the direct write of an editor)
// may end with failures of its own: its alert waits until the open one, with its details, is
// closed, and is never shown over it.
TEST_F(WriteEngineTest, FailuresArrivingWhileAnAlertIsOpenAreShownAfterIt) {
  struct NestingPresenter : platform::AlertPresenter {
    int runModal(const platform::AlertContent& alert) override {
      shown.push_back(alert.informativeText);
      ++open;
      deepest = std::max(deepest, open);
      // What the main queue runs while the first alert waits for the user.
      if (shown.size() == 1) {
        WriteEngine::showErrorSummary({{"/photos/city.jpg", "Permission denied"}});
        WriteEngine::showErrorSummary({{"/photos/third.jpg", "File is locked"}});
      }
      --open;
      return platform::Alert::firstButtonReturn + (alert.buttonTitles.size() > 1 ? 1 : 0);
    }
    std::vector<std::string> shown;
    int open = 0;
    int deepest = 0;
  };
  const auto presenter = std::make_shared<NestingPresenter>();
  platform::Alert::installPresenter(presenter);
  WriteEngine::showErrorSummary({{"/photos/a.jpg", "Permission denied"}, {"/photos/b.jpg", "Permission denied"}});
  EXPECT_EQ(presenter->deepest, 1) << "one alert over another";
  ASSERT_EQ(presenter->shown.size(), 4u);
  EXPECT_TRUE(presenter->shown[0].starts_with("2 files could not be modified.")) << presenter->shown[0];
  EXPECT_TRUE(presenter->shown[1].starts_with("1. a.jpg")) << "the details asked for come before the next alert";
  EXPECT_EQ(presenter->shown[2], "city.jpg: Permission denied");
  EXPECT_EQ(presenter->shown[3], "third.jpg: File is locked");
  // Shown in turn, the next batch's alert opens at once again.
  WriteEngine::showErrorSummary({{"/photos/d.jpg", "Disk is full"}});
  EXPECT_EQ(presenter->shown.size(), 5u);
  platform::Alert::installPresenter(alerts);
}

// The summary names a full disk when every file failed for want of room, and only then.
TEST_F(WriteEngineTest, TheSummarySaysTheDiskIsFullWhenEveryFailureIsAFullDisk) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"Disk is full", "Disk is full", "Disk is full"}, "3 files could not be modified because the disk is full."},
      {{"Disk is full", "File is locked"},
       "2 files could not be modified. This may be due to permission issues or locked files."},
  };
  int file = 0;
  for (const auto& [reasons, summary] : cases) {
    const std::size_t before = alerts->alerts.size();
    for (const auto& reason : reasons) {
      const std::string name = "full" + std::to_string(++file) + ".jpg";
      writer.fail("/nonexistent-pellora-write/" + name, reason);
      engine->enqueueWrite(write(name, {"City", "X"}));
    }
    engine->flushImmediately();
    settle();
    ASSERT_EQ(alerts->alerts.size(), before + 1);
    EXPECT_EQ(alerts->alerts.back().informativeText, summary);
  }
}

TEST_F(WriteEngineTest, EachBatchShowsItsOwnFailuresOnce) {
  writer.fail("/nonexistent-pellora-write/first.jpg", "Permission denied");
  writer.fail("/nonexistent-pellora-write/second.jpg", "File is locked");
  writer.hold();
  engine->enqueueWrite(write("first.jpg", {"City", "A"}));
  engine->flushImmediately();
  writer.waitForCalls(1);
  // A new edit clears the failure list while the first batch still runs.
  engine->clearErrors();
  engine->enqueueWrite(write("second.jpg", {"City", "B"}));
  engine->flushImmediately();
  writer.release();
  settle();
  ASSERT_EQ(alerts->alerts.size(), 2u);
  EXPECT_EQ(alerts->alerts[0].informativeText, "first.jpg: Permission denied");
  EXPECT_EQ(alerts->alerts[1].informativeText, "second.jpg: File is locked");
}

TEST_F(WriteEngineTest, WaitingForCompletionFromAnotherThread) {
  writer.hold();
  engine->enqueueWrite(write("a.jpg", {"City", "A"}));
  EXPECT_TRUE(engine->hasPendingWrites());
  std::atomic<bool> done{false};
  std::thread waiter([&] {
    engine->flushImmediately();
    engine->waitForCompletion();
    done = true;
  });
  ASSERT_TRUE(main->runUntil([&] { return !writer.calls().empty(); }, 5));
  EXPECT_FALSE(done);
  writer.release();
  ASSERT_TRUE(main->runUntil([&] { return done.load(); }, 10));
  waiter.join();
  EXPECT_FALSE(engine->hasPendingWrites());
}

TEST_F(WriteEngineTest, AFileThatLeftTheListWhileItsWriteWaitedIsNotWritten) {
  std::vector<std::string> completions;
  engine->enqueueWrite(write("left.jpg", {"City", "B"}, &completions));
  engine->enqueueWrite(write("listed.jpg", {"City", "C"}, &completions));
  nodeFor("/nonexistent-pellora-write/left.jpg")->withdraw();  // its source removed
  engine->flushImmediately();
  settle();
  EXPECT_EQ(writtenPaths(), std::vector<std::string>{"listed.jpg"});
  EXPECT_EQ(completions, (std::vector<std::string>{"left.jpg failed", "listed.jpg ok"}));
  EXPECT_EQ(readAgain, std::vector<std::string>{"/nonexistent-pellora-write/listed.jpg"});
  EXPECT_TRUE(alerts->alerts.empty());
}

// A write that joined the running write of a file withdrawn meanwhile hears of it too.
TEST_F(WriteEngineTest, AWriteThatJoinedAWithdrawnFilesWriteGetsItsAnswer) {
  std::vector<std::string> completions;
  writer.hold("/nonexistent-pellora-write/first.jpg");
  engine->enqueueWrite(write("first.jpg", {"City", "A"}, &completions));
  engine->enqueueWrite(write("joined.jpg", {"City", "B"}, &completions));
  engine->flushImmediately();
  writer.waitForCalls(1);
  engine->enqueueWrite(write("joined.jpg", {"City", "B"}, &completions));  // a second Apply: joins
  engine->hasPendingWrites();  // the engine has taken it in
  nodeFor("/nonexistent-pellora-write/joined.jpg")->withdraw();
  writer.release();
  settle();
  EXPECT_EQ(writtenPaths(), std::vector<std::string>{"first.jpg"});
  std::sort(completions.begin(), completions.end());
  EXPECT_EQ(completions, (std::vector<std::string>{"first.jpg ok", "joined.jpg failed", "joined.jpg failed"}));
}

// The write engine and the editors' direct writes over one recording writer: the writes of a file
// never overlap, and they run in the order they were asked for, whichever way each was asked.
class WriteOrderTest : public WriteEngineTest {
 protected:
  void SetUp() override {
    WriteEngineTest::SetUp();
    DirectTagWriter::installWriteFile([this](const std::string& path, const Pairs& pairs, std::string* message) {
      return writer.write(path, pairs, message);
    });
  }
  void TearDown() override {
    writer.release();
    settleBoth();
    DirectTagWriter::installWriteFile({});
    WriteEngineTest::TearDown();
  }
  void queued(const std::string& name, const std::string& city) { engine->enqueueWrite(write(name, {"City", city})); }
  bool direct(const std::string& name, const std::string& city) {
    return DirectTagWriter::writeEachFile({nodeFor(path(name))}, [city](const std::string&) { return Pairs{"City", city}; });
  }
  static std::string path(const std::string& name) { return "/nonexistent-pellora-write/" + name; }
  // Runs the main queue, and the engine's timers as they come, until neither way has a write left.
  void settleBoth() {
    ASSERT_TRUE(main->runUntil(
        [&] {
          scheduler.fire(WriteEngine::retryDelay);
          scheduler.fire(WriteEngine::debounceDelay);
          return !engine->hasPendingWrites() && !DirectTagWriter::hasPendingWrites();
        },
        10));
    main->drain();
  }
  // The cities written into the file, in the order written.
  std::vector<std::string> citiesOf(const std::string& name) {
    std::vector<std::string> cities;
    for (const auto& call : writer.calls()) {
      if (call.path == path(name)) cities.push_back(call.pairs.at(1));
    }
    return cities;
  }
  // a.jpg is being written in a batch with b.jpg, c.jpg by a direct write (both held); d.jpg and
  // a.jpg again wait for the next batch.
  void writeFourFilesTwoOfThemHeld() {
    writer.hold(path("a.jpg"));
    writer.hold(path("c.jpg"));
    queued("a.jpg", "Paris");
    queued("b.jpg", "Paris");
    engine->flushImmediately();
    waitForWrites("a.jpg", 1);
    direct("c.jpg", "Lyon");
    waitForWrites("c.jpg", 1);
    queued("d.jpg", "Rome");
    queued("a.jpg", "Rome");
  }
  // Waits until the file has been written, or its write has begun, `count` times.
  void waitForWrites(const std::string& name, size_t count) {
    ASSERT_TRUE(main->runUntil([&] { return citiesOf(name).size() >= count; }, 10));
  }
};

TEST_F(WriteOrderTest, AFilesWritesRunOneAtATimeInTheOrderAskedOverBothWays) {
  // Apply of Paris, Lyon directly while the batch still runs, Paris again: Paris stays.
  writer.hold(path("other.jpg"));
  queued("x.jpg", "Paris");
  queued("other.jpg", "Paris");
  engine->flushImmediately();
  waitForWrites("other.jpg", 1);
  direct("x.jpg", "Lyon");
  waitForWrites("x.jpg", 2);
  queued("x.jpg", "Paris");
  engine->hasPendingWrites();  // taken in while the batch runs
  writer.release(path("other.jpg"));
  settleBoth();
  EXPECT_EQ(citiesOf("x.jpg"), (std::vector<std::string>{"Paris", "Lyon", "Paris"}));

  // A queued write still waiting for its flush is written before a direct write asked after it.
  queued("y.jpg", "Paris");
  direct("y.jpg", "Lyon");
  engine->flushImmediately();
  settleBoth();
  EXPECT_EQ(citiesOf("y.jpg"), (std::vector<std::string>{"Paris", "Lyon"}));

  // A queued write asked while a direct write of the file runs waits for it to end.
  writer.hold(path("z.jpg"));
  direct("z.jpg", "Lyon");
  waitForWrites("z.jpg", 1);
  queued("z.jpg", "Paris");
  engine->flushImmediately();
  main->drain();
  writer.release(path("z.jpg"));
  settleBoth();
  EXPECT_EQ(citiesOf("z.jpg"), (std::vector<std::string>{"Lyon", "Paris"}));

  // A queued write asked after a direct write does not merge into the file's write asked before it.
  queued("w.jpg", "Paris");
  direct("w.jpg", "Lyon");
  queued("w.jpg", "Rome");
  engine->flushImmediately();
  settleBoth();
  EXPECT_EQ(citiesOf("w.jpg"), (std::vector<std::string>{"Paris", "Lyon", "Rome"}));

  // The same direct write again after a queued one is written again: it is the last asked for.
  writer.hold(path("v.jpg"));
  direct("v.jpg", "Lyon");
  waitForWrites("v.jpg", 1);
  queued("v.jpg", "Paris");
  engine->flushImmediately();
  EXPECT_TRUE(direct("v.jpg", "Lyon"));
  writer.release(path("v.jpg"));
  settleBoth();
  EXPECT_EQ(citiesOf("v.jpg"), (std::vector<std::string>{"Lyon", "Paris", "Lyon"}));

  EXPECT_FALSE(writer.overlapped());
}

// What a quit that cannot wait leaves unwritten: each file with a write waiting (before its flush
// too) or running, either way asked, the first asked first; a file leaves the list once written.
TEST_F(WriteOrderTest, TheUnendedFilesAreThoseWithAWriteWaitingOrRunning) {
  const auto unended = [] {
    std::vector<std::string> ours;
    for (const std::string& file : WriteOrder::shared().unendedFiles()) {
      if (file.rfind(path(""), 0) == 0) ours.push_back(file.substr(path("").size()));
    }
    return ours;
  };
  writeFourFilesTwoOfThemHeld();
  EXPECT_EQ(unended(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
  writer.release(path("c.jpg"));
  ASSERT_TRUE(main->runUntil([&] { return unended() == std::vector<std::string>{"a.jpg", "b.jpg", "d.jpg"}; }, 10));
  writer.release(path("a.jpg"));
  settleBoth();
  EXPECT_TRUE(unended().empty());
}

// A file that leaves the file list while a direct write works through the files before it is not
// written; the files after it are. The skip ends the file's turn: listed again, the file is written
// by the next write of it, which would otherwise wait for ever.
TEST_F(WriteOrderTest, ADirectWriteSkipsAFileWithdrawnWhileItWaited) {
  writer.hold(path("first.jpg"));
  const std::vector<std::shared_ptr<Node>> nodes{nodeFor(path("first.jpg")), nodeFor(path("left.jpg")),
                                                 nodeFor(path("last.jpg"))};
  ASSERT_TRUE(DirectTagWriter::writeEachFile(nodes, [](const std::string&) { return Pairs{"City", "Lyon"}; }));
  waitForWrites("first.jpg", 1);
  nodes[1]->withdraw();
  writer.release(path("first.jpg"));
  settleBoth();
  EXPECT_EQ(writtenPaths(), (std::vector<std::string>{"first.jpg", "last.jpg"}));

  this->nodes.erase(path("left.jpg"));  // listed again: a node of its own
  ASSERT_TRUE(direct("left.jpg", "Rome"));
  settleBoth();
  EXPECT_EQ(citiesOf("left.jpg"), std::vector<std::string>{"Rome"});
}

// A program that ends before its writes stops them: no write begins any more, the ones under way
// are waited for, and exactly the files whose writes did not land are told: those under way that
// did not land (their write was stopped), and those whose write never began, in the order those
// writes were asked for.
TEST_F(WriteOrderTest, StoppedWritesTellExactlyTheFilesWhoseWritesDidNotLand) {
  writeFourFilesTwoOfThemHeld();
  const WriteOrder::Unmade unmade = WriteOrder::shared().stop([&] {
    // The running writes end as the stop makes them: a.jpg had landed, c.jpg is cut off.
    writer.fail(path("c.jpg"), "Killed");
    writer.release();
  });
  const auto ours = [](const std::vector<std::string>& files) {
    std::vector<std::string> names;
    for (const std::string& file : files) {
      if (file.rfind(path(""), 0) == 0) names.push_back(file.substr(path("").size()));
    }
    return names;
  };
  EXPECT_EQ(ours(unmade.perhapsWritten), std::vector<std::string>{"c.jpg"});
  EXPECT_EQ(ours(unmade.notWritten), (std::vector<std::string>{"b.jpg", "d.jpg", "a.jpg"}));
  main->drain();
  EXPECT_EQ(writtenPaths(), (std::vector<std::string>{"a.jpg", "c.jpg"})) << "a write began after the stop";
  WriteOrder::shared().resume();
}
