#include "filelist/ReSortFlatFileListOperation.h"

#include "filelist/OutputEngine.h"

namespace pellora {

ReSortFlatFileListOperation::ReSortFlatFileListOperation(OutputEngine& outputEngine,
                                                         std::shared_ptr<const FlatFileList> flatFileList,
                                                         DataModelSnapshot dataModelSnapshot)
    : outputEngine(outputEngine),
      flatFileList(std::move(flatFileList)),
      dataModelSnapshot(std::move(dataModelSnapshot)),
      totalFileCount_(static_cast<std::int64_t>(this->flatFileList->files.size())) {}

void ReSortFlatFileListOperation::main() {
  if (isCancelled()) return;
  auto sorted = std::make_shared<FlatFileList>(*flatFileList);
  sorted->sort(dataModelSnapshot.firstSortMode, dataModelSnapshot.secondSortMode);
  resortedFlatFileList = std::move(sorted);
  if (!isCancelled()) outputEngine.reSortOperationFinished(*this);
}

}  // namespace pellora
