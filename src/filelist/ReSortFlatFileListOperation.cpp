/*
 * Runs one re-sort on the engine's queue: it picks the list to sort when it starts, sorts a copy
 * and reports the copy unless cancelled.
 */
#include "filelist/ReSortFlatFileListOperation.h"

#include "filelist/OutputEngine.h"

namespace pellora {

ReSortFlatFileListOperation::ReSortFlatFileListOperation(OutputEngine& outputEngine,
                                                         std::shared_ptr<const FlatFileList> flatFileList,
                                                         DataModelSnapshot dataModelSnapshot)
    : outputEngine(outputEngine),
      flatFileList(std::move(flatFileList)),
      dataModelSnapshot(std::move(dataModelSnapshot)),
      totalFileCount_(this->flatFileList ? static_cast<std::int64_t>(this->flatFileList->files.size()) : 0) {}

void ReSortFlatFileListOperation::main() {
  if (isCancelled()) return;
  // The engine's current list replaces the launch list; the launch list is used only while the
  // engine has none.
  if (auto current = outputEngine.flatFileList()) flatFileList = std::move(current);
  if (!flatFileList) return;
  totalFileCount_ = static_cast<std::int64_t>(flatFileList->files.size());
  auto sorted = std::make_shared<FlatFileList>(*flatFileList);
  // A false result means the cancellation check stopped the sort, so nothing is stored or
  // reported.
  if (!sorted->sort(dataModelSnapshot.firstSortMode, dataModelSnapshot.secondSortMode, [this] { return isCancelled(); })) {
    return;
  }
  resortedFlatFileList = std::move(sorted);
  if (!isCancelled()) outputEngine.reSortOperationFinished(*this);
}

}  // namespace pellora
