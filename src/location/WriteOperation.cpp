#include "location/WriteOperation.h"

#include "catalogue/Node.h"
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

void WriteOperation::main() {
  for (size_t index = 0; index < consolidatedWrites_.size(); ++index) {
    const ConsolidatedWrite& write = consolidatedWrites_[index];
    // A file that has left the file list since the edit is not written.
    if (write.node && write.node->isWithdrawn()) {
      platform::printLine("Not written, no longer listed: " + write.filePath);
      platform::MainQueue::async([handlers = write.completionHandlers] {
        for (const auto& handler : handlers) handler(false);
      });
      continue;
    }
    {
      std::lock_guard guard(progressMutex_);
      progress_.currentFileIndex = static_cast<std::int64_t>(index);
      progress_.currentFilePath = write.filePath;
    }
    std::function<bool(const std::string&, const std::vector<std::string>&, std::string*)> writeFile;
    if (const auto engine = engine_.lock()) writeFile = engine->environment_.writeFile;
    if (!writeFile) return;  // the engine is gone
    std::string message;
    const bool success = writeFile(write.filePath, write.allTagValuePairs, &message);
    platform::MainQueue::async([weakEngine = engine_, batch = batch_, write, success, message] {
      const auto engine = weakEngine.lock();
      if (engine) {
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
