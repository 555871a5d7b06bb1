#pragma once
// Sorts a copy of the engine's list by the snapshot's two orders; the list it sorts is left as it
// is. The list is the engine's when the re-sort starts (a scan queued before it may have replaced
// the one of its launch). Cancelled while it waits for files to be read, it stops between two reads
// (those made stay stored, for the next sort). Reports to the engine unless cancelled.
#include <atomic>
#include <cstdint>
#include <memory>

#include "catalogue/FlatFileList.h"
#include "filelist/OutputEngineOperationType.h"
#include "location/DataModelSnapshot.h"
#include "platform/core/Operation.h"

namespace pellora {

class OutputEngine;

class ReSortFlatFileListOperation : public platform::Operation, public OutputEngineOperationType {
 public:
  ReSortFlatFileListOperation(OutputEngine& outputEngine, std::shared_ptr<const FlatFileList> flatFileList,
                              DataModelSnapshot dataModelSnapshot);

  void main() override;

  std::int64_t currentFileCount() const override { return 0; }
  std::int64_t totalFileCount() const override { return totalFileCount_; }
  OutputOperationTypeEnum type() const override { return OutputOperationTypeEnum::resorting; }
  bool indeterminateProgress() const override { return true; }

  OutputEngine& outputEngine;
  // The engine's list at launch, then, once started, the list it sorts.
  std::shared_ptr<const FlatFileList> flatFileList;
  const DataModelSnapshot dataModelSnapshot;
  // The result, once sorted.
  std::shared_ptr<const FlatFileList> resortedFlatFileList;

 private:
  std::atomic<std::int64_t> totalFileCount_;
};

}  // namespace pellora
