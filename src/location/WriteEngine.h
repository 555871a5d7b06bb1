#pragma once
// Takes metadata writes for single files, merges the waiting writes of one file into one, and runs
// them a batch at a time on a background queue, one file after the other, through the write script.
// Each queued write restarts a 0.3-second timer after which the engine flushes; a caller that has
// queued a whole edit flushes at once. A file whose metadata is being read again is held back and
// tried again. After each file the engine has the file read again and calls its writes' completion
// handlers; after each batch it shows that batch's failures in one alert.
// Writes of a file keep the order in which they were asked for, with the editors' direct writes
// too (WriteOrder): a file that a direct write asked for earlier is still to write is held back,
// and a write asked for after a direct write of its file never merges into, or joins, a write of
// that file asked for before it: it waits for its own turn.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "location/PendingWrite.h"
#include "platform/core/OperationQueue.h"
#include "platform/core/SerialQueue.h"
#include "platform/core/WorkItem.h"
#include "toolkit/variables/StraightVariable.h"

namespace pellora {

class WriteOperation;

class WriteEngine : public std::enable_shared_from_this<WriteEngine> {
 public:
  // What the engine does outside itself; the defaults are the program's.
  struct Environment {
    // Writes one file; false with a message on failure. Called on the engine's operation thread.
    std::function<bool(const std::string& path, const std::vector<std::string>& tagValuePairs, std::string* message)>
        writeFile;
    // Reads a written file again. Called on the main thread.
    std::function<void(const std::shared_ptr<Node>& node)> readAgain;
    // Runs the work on the main thread after the delay, unless the returned item is cancelled.
    std::function<std::shared_ptr<platform::WorkItem>(double seconds, std::function<void()> work)> afterDelay;
  };
  // A failed file of a batch: its path and the reason.
  using Failure = std::pair<std::string, std::string>;

  static constexpr double debounceDelay = 0.3;
  static constexpr double retryDelay = 0.1;

  // The process-wide engine over the write script and the data coordinator.
  static const std::shared_ptr<WriteEngine>& shared();
  // An engine of its own; missing parts of the environment are the program's.
  static std::shared_ptr<WriteEngine> make(Environment environment = {});

  WriteEngine(const WriteEngine&) = delete;
  WriteEngine& operator=(const WriteEngine&) = delete;
  ~WriteEngine();

  // Any thread; hands the write to the engine and returns.
  void enqueueWrite(PendingWrite write);
  // Stops the flush timer and flushes now. Any thread, except one the main thread waits for.
  void flushImmediately();
  // Merges the waiting writes and starts a batch when none runs; also what the timer calls.
  void flushPendingWrites();
  // Failures belong to their batch and are shown when it ends, so no edit can clear or repeat
  // another batch's failures: there is nothing to clear. Kept for the callers that ask.
  void clearErrors();

  // The progress for the status line; any thread.
  WriteEngineViewModel createViewModel();
  // True from the moment a write reaches the engine until its batch has finished; any thread.
  bool hasPendingWrites();
  // Blocks until no write waits or runs. Never on the main thread, which runs each file's step.
  void waitForCompletion();

  // Set to true after every finished batch.
  const std::shared_ptr<StraightVariable<bool>> writeCompletePublisher;

  // The alerts of a batch's failures (main thread). Failures that arrive while one batch's alerts
  // are open wait, and are shown once those are closed: never one alert over another.
  static void showErrorSummary(const std::vector<Failure>& failures);
  static void showDetailedErrorList(const std::vector<Failure>& failures);
  static void copyErrorsToClipboard(const std::vector<Failure>& failures);

 private:
  friend class WriteOperation;
  struct Batch;

  explicit WriteEngine(Environment environment);
  // One batch's alert, and its details when asked for.
  static void showOneErrorSummary(const std::vector<Failure>& failures);
  // Takes a write into the engine (on the serial queue): merged into its file's waiting write,
  // joined to the running one, waiting, or behind the file's write of before a direct write.
  void admit(PendingWrite write);
  // Whether a write of the file may merge into, or join, the file's write first asked as `first`:
  // no direct write of the file has been asked for since.
  static bool mayJoin(const std::string& path, std::uint64_t first);
  void scheduleFlush();
  void cancelFlushTimer();
  void consolidatePendingWritesIntoPool();
  void startNextOperationIfNeeded();
  void recordFailure(const std::shared_ptr<Batch>& batch, std::string path, std::string message);
  // A write whose file is in the running batch with every one of its values: its completion
  // handler is called with that file's result, and true; otherwise false. On the serial queue.
  bool joinRunningWrite(PendingWrite& write);
  // Marks the batch's file done (main thread) and answers the handlers of the writes that joined it.
  std::vector<WriteCompletionHandler> fileFinished(const std::shared_ptr<Batch>& batch, const std::string& path,
                                                   bool success);
  void operationFinished(const std::shared_ptr<Batch>& batch);

  const Environment environment_;

  // Read and written only on serialQueue_.
  std::map<std::string, std::vector<PendingWrite>> pendingWrites_;
  std::vector<std::string> pendingWriteOrder_;
  std::map<std::string, ConsolidatedWrite> consolidatedWritePool_;
  std::vector<std::string> consolidatedWriteOrder_;
  // Writes asked for after a direct write of their file that came after the file's waiting write:
  // admitted again, in order, once that write has gone into a batch.
  std::map<std::string, std::vector<PendingWrite>> laterWrites_;
  bool isOperationRunning_ = false;
  bool retryScheduled_ = false;
  std::shared_ptr<WriteOperation> currentOperation_;
  std::shared_ptr<Batch> runningBatch_;

  // Main thread only.
  std::shared_ptr<platform::WorkItem> flushTimer_;

  // Last, so that they end first: their remaining work still finds the fields above.
  platform::OperationQueue operationQueue_{"writeEngineQueue", 1};
  platform::SerialQueue serialQueue_{"com.brenvask.writeEngine.serial"};
};

}  // namespace pellora
