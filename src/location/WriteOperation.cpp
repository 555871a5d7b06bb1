#include "location/WriteOperation.h"

#include "catalogue/Node.h"
#include "location/WriteOrder.h"
#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"

namespace pellora {

WriteOperation::WriteOperation(std::vector<ConsolidatedWrite> consolidatedWrites, std::weak_ptr<WriteEngine> engine,
                               std::shared_ptr<WriteEngine::Batch> batch)
    : consolidatedWrites_(std::move(consolidatedWrites)), engine_(std::move(engine)), batch_(std::move(batch)) {
  progress_.totalFileCount = static_cast<std::int64_t>(consolidatedWrites_.size());
}

WriteOperation::Progress WriteOperation::progress() const {
  std::lock_guard guard(progressMutex_);
  return progress_;
}

WriteOperation::~WriteOperation() {
  // Files never reached (the engine went, or the batch never ran) end their turns all the same.
  for (; ended_ < consolidatedWrites_.size(); ++ended_) endTurn(consolidatedWrites_[ended_]);
}

void WriteOperation::endTurn(const ConsolidatedWrite& write) {
  for (const auto number : write.askNumbers) WriteOrder::shared().end(write.filePath, number);
}

void WriteOperation::main() {
  for (size_t index = 0; index < consolidatedWrites_.size(); ++index) {
    const ConsolidatedWrite& write = consolidatedWrites_[index];
    // A file that has left the file list since the edit is not written; every write that asked
    // for it, joined ones too, hears so.
    const bool withdrawn = write.node && write.node->isWithdrawn();
    bool success = false;
    std::string message;
    if (withdrawn) {
      platform::debugLog("Not written, no longer listed: " + write.filePath);
    } else {
      {
        std::lock_guard guard(progressMutex_);
        progress_.currentFileIndex = static_cast<std::int64_t>(index);
        progress_.currentFilePath = write.filePath;
      }
      std::function<bool(const std::string&, const std::vector<std::string>&, std::string*)> writeFile;
      if (const auto engine = engine_.lock()) writeFile = engine->environment_.writeFile;
      if (!writeFile) return;  // the engine is gone
      // The program ends before this file's write: the rest of the batch is not made.
      if (!WriteOrder::shared().begin(write.filePath, write.askNumbers)) break;
      success = writeFile(write.filePath, write.allTagValuePairs, &message);
      WriteOrder::shared().finish(write.filePath, success);
    }
    endTurn(write);
    ended_ = index + 1;
    platform::MainQueue::async([weakEngine = engine_, batch = batch_, write, success, withdrawn, message] {
      const auto engine = weakEngine.lock();
      if (engine && !withdrawn) {
        if (success) {
          engine->environment_.readAgain(write.node);
        } else {
          engine->recordFailure(batch, write.filePath, message.empty() ? "Unknown error" : message);
        }
      }
      for (const auto& handler : write.completionHandlers) handler(success);
      if (engine) {
        for (const auto& handler : engine->fileFinished(batch, write.filePath, success)) handler(success);
      }
    });
  }
  platform::MainQueue::async([weakEngine = engine_, batch = batch_] {
    if (const auto engine = weakEngine.lock()) engine->operationFinished(batch);
  });
}

}  // namespace pellora
