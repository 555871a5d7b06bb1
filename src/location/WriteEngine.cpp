/*
 * Queues metadata writes, merges those for one file and writes them in batches, one operation at a
 * time. enqueueWrite takes the write's turn from WriteOrder and passes it to the serial queue.
 * There admit puts the write behind earlier writes, into the pool or pending lists, or into the
 * running batch; the write state is changed on that queue and the debounce timer on the main
 * queue. A flush consolidates pending writes into the pool. startNextOperationIfNeeded hands each
 * file not held back to a WriteOperation, which reports through fileFinished, recordFailure and
 * operationFinished; the last one starts the next batch and queues failure alerts.
 */
#include "location/WriteEngine.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <chrono>
#include <map>
#include <thread>

#include "location/ExifWriteManager.h"
#include "readers/FileOperationLock.h"
#include "location/WriteOperation.h"
#include "location/WriteOrder.h"
#include "platform/core/ActivitySignal.h"
#include "platform/core/MainQueue.h"
#include "platform/core/Alert.h"
#include "platform/core/Pasteboard.h"
#include "readers/DataCoordinator.h"

namespace pellora {

// One batch, kept on the engine's serial queue: its failures; its writes by path, so that a write
// they already hold joins them; which files are done, with their results; and the completion
// handlers of the writes that joined a file not yet done.
struct WriteEngine::Batch {
  // Appended by recordFailure and read by operationFinished, both on the serial queue.
  std::vector<Failure> failures;
  // Each file's merged values, without node or handlers, which joinRunningWrite compares a new
  // write against.
  std::map<std::string, ConsolidatedWrite> writes;
  // A file's result, set by fileFinished; a write that joins after it gets this result at once.
  std::map<std::string, bool> finished;
  // Handlers of writes that joined before the file finished, handed back by fileFinished for its
  // caller to run.
  std::map<std::string, std::vector<WriteCompletionHandler>> joined;
};

namespace {
// "/a/b.jpg" gives "b.jpg"; a path without a slash is returned whole.
std::string fileName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Each hook left empty gets the app's own: ExifWriteManager writes, DataCoordinator rereads, and
// delays run on the main queue.
WriteEngine::Environment completed(WriteEngine::Environment environment) {
  if (!environment.writeFile) {
    environment.writeFile = [](const std::string& path, const std::vector<std::string>& pairs, std::string* message) {
      return ExifWriteManager::shared().setTagsOfFile(path, pairs, message);
    };
  }
  if (!environment.readAgain) {
    environment.readAgain = [](const std::shared_ptr<Node>& node) { DataCoordinator::shared().invalidateData(node); };
  }
  if (!environment.afterDelay) {
    environment.afterDelay = [](double seconds, std::function<void()> work) {
      return platform::MainQueue::asyncAfter(seconds, std::move(work));
    };
  }
  return environment;
}
}  // namespace

const std::shared_ptr<WriteEngine>& WriteEngine::shared() {
  // The pointer is allocated and never freed, so the shared engine is never destroyed, not even at
  // exit.
  static const auto* engine = new std::shared_ptr<WriteEngine>(make());
  return *engine;
}

std::shared_ptr<WriteEngine> WriteEngine::make(Environment environment) {
  return std::shared_ptr<WriteEngine>(new WriteEngine(completed(std::move(environment))));
}

WriteEngine::WriteEngine(Environment environment)
    : writeCompletePublisher(std::make_shared<StraightVariable<bool>>(false)), environment_(std::move(environment)) {}

WriteEngine::~WriteEngine() {
  // Writes that will never run end their turn, so that no later write of their files waits for them.
  auto& order = WriteOrder::shared();
  for (const auto& [path, writes] : pendingWrites_) {
    for (const auto& write : writes) order.end(path, write.askNumber);
  }
  for (const auto& [path, write] : consolidatedWritePool_) {
    for (const auto number : write.askNumbers) order.end(path, number);
  }
  for (const auto& [path, writes] : laterWrites_) {
    for (const auto& write : writes) order.end(path, write.askNumber);
  }
}

void WriteEngine::enqueueWrite(PendingWrite write) {
  // Its place among the file's writes is taken now, on the caller's thread, in the order asked.
  write.askNumber = WriteOrder::shared().ask(WriteOrder::Writer::queued, write.filePath);
  serialQueue_.async([weak = weak_from_this(), write = std::move(write)]() mutable {
    const auto engine = weak.lock();
    // With the engine gone, the turn taken above is ended, so the file's later writes do not wait
    // on it.
    if (!engine) {
      WriteOrder::shared().end(write.filePath, write.askNumber);
      return;
    }
    engine->admit(std::move(write));
  });
  platform::ActivitySignal::raise();
}

// True unless a direct write of the path asked for a turn after `first`; joining a group that
// began before that direct write would write the new values ahead of its values, though they were
// asked for later.
bool WriteEngine::mayJoin(const std::string& path, std::uint64_t first) {
  return !WriteOrder::shared().askedSince(path, first, WriteOrder::Writer::direct);
}

// Runs on the serial queue and has four outcomes, checked in order: behind earlier waiting writes
// of the file, merged into its pool entry, added to its pending list, or, for a file with none of
// these, joined to the running batch or started as a new pending list.
void WriteEngine::admit(PendingWrite write) {
  const std::string path = write.filePath;  // a copy: the write is moved away below
  const auto behind = [&] { laterWrites_[path].push_back(std::move(write)); };
  // Once a file has writes behind, each later one queues behind too, which keeps arrival order.
  if (laterWrites_.contains(path)) return behind();
  // A file waiting for a batch takes the new values at once; no timer is needed for it.
  if (const auto pooled = consolidatedWritePool_.find(path); pooled != consolidatedWritePool_.end()) {
    if (!mayJoin(path, pooled->second.askNumbers.front())) return behind();
    pooled->second.merge(write);
    return;
  }
  if (const auto pending = pendingWrites_.find(path); pending != pendingWrites_.end() && !pending->second.empty()) {
    if (!mayJoin(path, pending->second.front().askNumber)) return behind();
    pending->second.push_back(std::move(write));
    // Restarts the debounce, so the flush comes debounceDelay after the latest write.
    scheduleFlush();
    return;
  }
  // The same values again while the file's write runs (a second click on Apply) add no write.
  if (joinRunningWrite(write)) return;
  pendingWrites_[path].push_back(std::move(write));
  pendingWriteOrder_.push_back(path);
  scheduleFlush();
}

// The timer is created and cancelled only on the main queue; each call replaces the last timer, so
// a burst of writes flushes once.
void WriteEngine::scheduleFlush() {
  platform::MainQueue::async([weak = weak_from_this()] {
    const auto engine = weak.lock();
    if (!engine) return;
    engine->cancelFlushTimer();
    engine->flushTimer_ = engine->environment_.afterDelay(debounceDelay, [weak] {
      if (const auto engine = weak.lock()) engine->flushPendingWrites();
    });
  });
}

void WriteEngine::cancelFlushTimer() {
  if (flushTimer_) flushTimer_->cancel();
  flushTimer_.reset();
}

// The timer is cancelled on the main thread before the flush, waiting for that when called from
// elsewhere, so it cannot start a second flush.
void WriteEngine::flushImmediately() {
  if (platform::MainQueue::isMainThread()) {
    cancelFlushTimer();
  } else {
    platform::MainQueue::sync([this] { cancelFlushTimer(); });
  }
  flushPendingWrites();
}

void WriteEngine::flushPendingWrites() {
  // Any armed timer is cancelled, since the serial-queue step below takes every pending write.
  platform::MainQueue::async([weak = weak_from_this()] {
    if (const auto engine = weak.lock()) engine->cancelFlushTimer();
  });
  serialQueue_.async([weak = weak_from_this()] {
    const auto engine = weak.lock();
    if (!engine) return;
    // A batch start is tried even with nothing pending, which also restarts a pool left waiting.
    if (!engine->pendingWrites_.empty()) engine->consolidatePendingWritesIntoPool();
    engine->startNextOperationIfNeeded();
  });
}

// Works in first-arrival order. A file still pooled, because it was held back earlier, merges its
// new writes into its entry and keeps its place. Otherwise the first write seeds the entry and
// later ones merge over it, so (Lat,1) then (Lat,2) leaves (Lat,2).
void WriteEngine::consolidatePendingWritesIntoPool() {
  for (const std::string& path : pendingWriteOrder_) {
    const auto found = pendingWrites_.find(path);
    if (found == pendingWrites_.end() || found->second.empty()) continue;
    const auto& writes = found->second;
    if (const auto pooled = consolidatedWritePool_.find(path); pooled != consolidatedWritePool_.end()) {
      for (const auto& write : writes) pooled->second.merge(write);
      continue;
    }
    ConsolidatedWrite consolidated = ConsolidatedWrite::from(writes.front());
    for (size_t i = 1; i < writes.size(); ++i) consolidated.merge(writes[i]);
    consolidatedWritePool_.emplace(path, std::move(consolidated));
    consolidatedWriteOrder_.push_back(path);
  }
  pendingWrites_.clear();
  pendingWriteOrder_.clear();
}

void WriteEngine::startNextOperationIfNeeded() {
  // Only one operation runs at a time; operationFinished calls this again for the next batch.
  if (isOperationRunning_ || consolidatedWritePool_.empty()) return;
  std::vector<ConsolidatedWrite> writes;
  for (const std::string& path : consolidatedWriteOrder_) {
    const auto found = consolidatedWritePool_.find(path);
    if (found == consolidatedWritePool_.end()) continue;
    writes.push_back(std::move(found->second));
    consolidatedWritePool_.erase(found);
  }
  consolidatedWriteOrder_.clear();

  std::vector<std::string> paths;
  for (const auto& write : writes) paths.push_back(write.filePath);
  const std::vector<std::string> beingRead = FileOperationLock::shared().anyMetadataRetrievalActive(paths);
  std::vector<ConsolidatedWrite> ready;
  for (auto& write : writes) {
    // A file is held back while it is read, or while a direct write asked for before it is to run.
    const bool waits = std::find(beingRead.begin(), beingRead.end(), write.filePath) != beingRead.end() ||
                       WriteOrder::shared().earlierUnended(write.filePath, write.askNumbers.front());
    if (!waits) {
      ready.push_back(std::move(write));
    } else {
      // Held-back files go back in their previous order, ahead of any file pooled later.
      consolidatedWriteOrder_.push_back(write.filePath);
      const std::string path = write.filePath;
      consolidatedWritePool_.emplace(path, std::move(write));
    }
  }

  if (ready.empty()) {
    // Every file is held back: look again shortly (one retry at a time).
    if (retryScheduled_) return;
    // The delay's callback hops back to the serial queue, where the retry flag and the pool are
    // kept.
    retryScheduled_ = true;
    environment_.afterDelay(retryDelay, [weak = weak_from_this()] {
      const auto engine = weak.lock();
      if (!engine) return;
      engine->serialQueue_.async([weak] {
        const auto engine = weak.lock();
        if (!engine) return;
        engine->retryScheduled_ = false;
        engine->startNextOperationIfNeeded();
      });
    });
    return;
  }
  isOperationRunning_ = true;
  // The batch is shared with the operation; the engine drops its own pointer in operationFinished.
  runningBatch_ = std::make_shared<Batch>();
  std::vector<PendingWrite> readmitted;
  for (const auto& write : ready) {
    runningBatch_->writes.emplace(write.filePath, ConsolidatedWrite{write.filePath, nullptr, write.allTagValuePairs,
                                                                    {}, write.askNumbers});
    // The file's writes that waited behind it are collected, to be readmitted once the batch is
    // recorded.
    if (const auto later = laterWrites_.find(write.filePath); later != laterWrites_.end()) {
      std::move(later->second.begin(), later->second.end(), std::back_inserter(readmitted));
      laterWrites_.erase(later);
    }
  }
  auto operation = std::make_shared<WriteOperation>(std::move(ready), weak_from_this(), runningBatch_);
  currentOperation_ = operation;
  operationQueue_.addOperation(operation);
  platform::ActivitySignal::raise();
  // The writes that waited behind a file's write now wait for a batch of their own.
  for (auto& write : readmitted) admit(std::move(write));
}

// Runs on the serial queue from admit. Returns true when the write's values are already in the
// running batch's entry for its file and no direct write has come between; the write then adds
// nothing, and its handler gets the file's result.
bool WriteEngine::joinRunningWrite(PendingWrite& write) {
  if (!runningBatch_) return false;
  const auto running = runningBatch_->writes.find(write.filePath);
  if (running == runningBatch_->writes.end() || !running->second.holds(write)) return false;
  // A direct write of the file asked for since then has written, or will write, over it.
  if (!mayJoin(write.filePath, running->second.askNumbers.front())) return false;
  // Nothing of its own is left to write: later writes of the file need not wait for it.
  WriteOrder::shared().end(write.filePath, write.askNumber);
  if (!write.completionHandler) return true;
  // A finished file's result goes to the handler on the main queue; otherwise the handler waits in
  // `joined` for fileFinished.
  if (const auto done = runningBatch_->finished.find(write.filePath); done != runningBatch_->finished.end()) {
    platform::MainQueue::async(
        [handler = std::move(write.completionHandler), success = done->second] { handler(success); });
  } else {
    runningBatch_->joined[write.filePath].push_back(std::move(write.completionHandler));
  }
  return true;
}

// Runs synchronously on the serial queue, ordered against joinRunningWrite: a write that joins
// before it has its handler returned here for the caller to run, and one that joins after reads
// the stored result.
std::vector<WriteCompletionHandler> WriteEngine::fileFinished(const std::shared_ptr<Batch>& batch,
                                                              const std::string& path, bool success) {
  return serialQueue_.sync([&] {
    batch->finished[path] = success;
    const auto joined = batch->joined.find(path);
    if (joined == batch->joined.end()) return std::vector<WriteCompletionHandler>();
    auto handlers = std::move(joined->second);
    batch->joined.erase(joined);
    return handlers;
  });
}

void WriteEngine::clearErrors() {}

// Queued on the serial queue ahead of operationFinished's read of the failures, so every failure
// recorded before that call is included.
void WriteEngine::recordFailure(const std::shared_ptr<Batch>& batch, std::string path, std::string message) {
  serialQueue_.async([batch, failure = Failure{std::move(path), std::move(message)}] {
    batch->failures.push_back(failure);
  });
}

// Publishes true after every batch, even a failed one, and shows this batch's failures; then, on
// the serial queue, it clears the running state and starts the next batch.
void WriteEngine::operationFinished(const std::shared_ptr<Batch>& batch) {
  platform::MainQueue::async([publisher = writeCompletePublisher] { publisher->setValue(true); });
  const std::vector<Failure> failures = serialQueue_.sync([&] { return batch->failures; });
  if (!failures.empty()) platform::MainQueue::async([failures] { showErrorSummary(failures); });
  serialQueue_.async([weak = weak_from_this()] {
    const auto engine = weak.lock();
    if (!engine) return;
    engine->currentOperation_.reset();
    engine->runningBatch_.reset();
    engine->isOperationRunning_ = false;
    engine->startNextOperationIfNeeded();
  });
}

// Reports only the running operation's progress; with none, the model is inactive and its counts
// stay zero.
WriteEngineViewModel WriteEngine::createViewModel() {
  return serialQueue_.sync([&] {
    WriteEngineViewModel model;
    if (currentOperation_) {
      const auto progress = currentOperation_->progress();
      model.isActive = true;
      model.currentFileIndex = progress.currentFileIndex;
      model.totalFileCount = progress.totalFileCount;
      model.currentFilePath = progress.currentFilePath;
    }
    return model;
  });
}

bool WriteEngine::hasPendingWrites() {
  return serialQueue_.sync(
      [&] { return !pendingWrites_.empty() || !consolidatedWritePool_.empty() || isOperationRunning_; });
}

// Polls: after the operation queue drains, it waits 50 ms for the serial queue's follow-ups, then
// checks again until nothing is pending, pooled or running; a write still waiting for its debounce
// keeps it looping.
void WriteEngine::waitForCompletion() {
  for (;;) {
    operationQueue_.waitUntilAllOperationsAreFinished();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!hasPendingWrites()) return;
  }
}

namespace {
// Main thread only: the failures of batches that ended while another batch's alerts were open.
struct WaitingFailures {
  // True while an outer call's loop is showing alerts.
  bool showing = false;
  std::deque<std::vector<WriteEngine::Failure>> batches;
};
WaitingFailures& waitingFailures() {
  static WaitingFailures waiting;
  return waiting;
}
}  // namespace

// An alert's modal loop runs the main queue, where another batch may end: its failures wait for
// the alert (and its details) to close, and are shown after it, in the order the batches ended.
void WriteEngine::showErrorSummary(const std::vector<Failure>& failures) {
  if (failures.empty()) return;
  WaitingFailures& waiting = waitingFailures();
  waiting.batches.push_back(failures);
  // A call from inside an alert's modal loop only queues its batch; the outer loop shows it next.
  if (waiting.showing) return;
  waiting.showing = true;
  while (!waiting.batches.empty()) {
    // Taken off the queue before the modal runs, since the modal may add more batches.
    const std::vector<Failure> next = std::move(waiting.batches.front());
    waiting.batches.pop_front();
    showOneErrorSummary(next);
  }
  waiting.showing = false;
}

void WriteEngine::showOneErrorSummary(const std::vector<Failure>& failures) {
  platform::Alert alert;
  alert.style = platform::AlertStyle::warning;
  alert.messageText = "Some files could not be modified";
  if (failures.size() == 1) {
    alert.informativeText = fileName(failures.front().first) + ": " + failures.front().second;
    alert.addButton("OK");
  } else {
    // A full disk is the one cause known for sure, when every file failed for it.
    const bool diskFull = std::all_of(failures.begin(), failures.end(),
                                      [](const Failure& failure) { return failure.second == ExifWriteManager::diskFullMessage; });
    alert.informativeText = std::to_string(failures.size()) +
                            (diskFull ? " files could not be modified because the disk is full."
                                      : " files could not be modified. This may be due to permission issues or locked files.");
    alert.addButton("OK");
    alert.addButton("Show Details\u2026");
  }
  const int chosen = alert.runModal();
  // Show Details… is the second button, firstButtonReturn + 1; only the alert for several failures
  // has it.
  if (failures.size() > 1 && chosen == platform::Alert::firstButtonReturn + 1) showDetailedErrorList(failures);
}

void WriteEngine::showDetailedErrorList(const std::vector<Failure>& failures) {
  constexpr size_t shown = 20;
  platform::Alert alert;
  alert.style = platform::AlertStyle::informational;
  alert.messageText = "Failed Files";
  for (size_t i = 0; i < failures.size() && i < shown; ++i) {
    alert.informativeText += std::to_string(i + 1) + ". " + fileName(failures[i].first) + "\n   " +
                             failures[i].second + "\n\n";
  }
  if (failures.size() > shown) {
    // Example: 25 failures list 20 and end with "… and 5 more files".
    alert.informativeText += "\u2026 and " + std::to_string(failures.size() - shown) + " more files";
  }
  alert.addButton("OK");
  alert.addButton("Copy to Clipboard");
  // Copy to Clipboard, the second button, copies every failure, not only the 20 shown.
  if (alert.runModal() == platform::Alert::firstButtonReturn + 1) copyErrorsToClipboard(failures);
}

void WriteEngine::copyErrorsToClipboard(const std::vector<Failure>& failures) {
  std::string text = "Failed to modify the following files:\n\n";
  // Full paths here, where the alerts show only file names.
  for (const auto& [path, message] : failures) text += path + "\n  Error: " + message + "\n\n";
  auto& pasteboard = platform::Pasteboard::general();
  pasteboard.clearContents();
  pasteboard.setString(text, platform::Pasteboard::Type::string);
}

}  // namespace pellora
