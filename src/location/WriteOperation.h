#pragma once
// One batch of the write engine: writes its files one after the other on the engine's operation
// thread, hands each result to the main thread (read the file again, or record the failure; then
// the completion handlers), and tells the engine on the main thread when the batch is done.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "location/PendingWrite.h"
#include "location/WriteEngine.h"
#include "platform/core/Operation.h"

namespace pellora {

// The running batch's progress, as the status line reads it.
class WriteEngineOperationType {
 public:
  struct Progress {
    std::int64_t currentFileIndex = 0;
    std::int64_t totalFileCount = 0;
    std::optional<std::string> currentFilePath;
  };
  virtual ~WriteEngineOperationType() = default;
  // The index and path as one consistent pair.
  virtual Progress progress() const = 0;
};

class WriteOperation : public platform::Operation, public WriteEngineOperationType {
 public:
  WriteOperation(std::vector<ConsolidatedWrite> consolidatedWrites, std::weak_ptr<WriteEngine> engine,
                 std::shared_ptr<WriteEngine::Batch> batch);
  ~WriteOperation() override;

  void main() override;
  Progress progress() const override;

 private:
  const std::vector<ConsolidatedWrite> consolidatedWrites_;
  const std::weak_ptr<WriteEngine> engine_;
  const std::shared_ptr<WriteEngine::Batch> batch_;
  // Ends the file's turn among the writes of that file.
  static void endTurn(const ConsolidatedWrite& write);
  // How many files have ended their turn; the rest end it when the operation goes.
  size_t ended_ = 0;
  mutable std::mutex progressMutex_;
  Progress progress_;
};

}  // namespace pellora
