#pragma once
// Sorts a copy of the engine's list by the snapshot's two orders; the list it was given is left as
// it is. Reports to the engine unless cancelled.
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
  // The engine's list when the re-sort was launched.
  const std::shared_ptr<const FlatFileList> flatFileList;
  const DataModelSnapshot dataModelSnapshot;
  // The result, once sorted.
  std::shared_ptr<const FlatFileList> resortedFlatFileList;

 private:
  const std::int64_t totalFileCount_;
};

}  // namespace pellora
