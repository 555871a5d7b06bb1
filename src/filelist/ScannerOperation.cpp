#include "filelist/ScannerOperation.h"

#include "filelist/OutputEngine.h"
#include "location/InterruptedWriteRecovery.h"
#include "platform/core/FileAttributes.h"
#include "platform/core/FilePackage.h"
#include "platform/core/PathText.h"

namespace pellora {
namespace {
// Whether the path exists and is a folder, following a final symbolic link.
bool isFolder(const std::string& path) {
  const auto attributes = platform::FileAttributes::read(path);
  return attributes && attributes->type == platform::FileAttributes::Type::directory;
}
}  // namespace

ScannerOperation::ScannerOperation(OutputEngine& outputEngine, DataModelSnapshot dataModelSnapshot)
    : outputEngine(outputEngine), dataModelSnapshot(std::move(dataModelSnapshot)) {
  scanner.setCancellationCheck([this] { return isCancelled(); });
}

void ScannerOperation::main() {
  scan();
  if (flatFileList && !isCancelled()) {
    outputEngine.scanOperationFinished(*this);
    return;
  }
  // The files made before the scan was cancelled are in no list.
  outputEngine.scanOperationCancelled(flatFileList ? flatFileList->files : scanner.flatFileList.files);
}

void ScannerOperation::scan() {
  if (isCancelled()) return;
  if (dataModelSnapshot.sourceList.empty()) {
    flatFileList = std::make_shared<FlatFileList>();
    return;
  }
  // Writes killed in an earlier run are finished or undone before any of their files is read.
  if (!InterruptedWriteRecovery::recoverOnce(dataModelSnapshot.sourceList, [this] { return isCancelled(); })) return;
  scanner.firstSortMode = dataModelSnapshot.firstSortMode;
  scanner.secondSortMode = dataModelSnapshot.secondSortMode;
  for (const auto& sourcePath : dataModelSnapshot.sourceList) {
    if (isCancelled()) return;  // no need to walk the rest
    if (isFolder(sourcePath) && !platform::isFilePackageAtPath(sourcePath)) {
      scanner.deepScan(sourcePath, true, false);
    } else {
      // Also a path that does not exist: it is left to the readers to find nothing.
      scanner.createOneFile(sourcePath, "");
    }
    scanner.isSorting = true;
  }
  // One stable sort of the whole list orders it as a stable sort after each source would: files
  // the orders find the same keep the order walked. Sorting after each source would take time
  // that grows with the square of the sources (thousands of files handed over one by one).
  // A sort that has files to read first can take minutes: it is left to a re-sort, which the
  // user's next step may abandon, and the files are listed as walked meanwhile.
  sortWaitsForReads = scanner.flatFileList.sortWaitsForReads(scanner.firstSortMode, scanner.secondSortMode);
  if (!sortWaitsForReads) scanner.flatFileList.sort(scanner.firstSortMode, scanner.secondSortMode);
  flatFileList = std::make_shared<FlatFileList>(std::move(scanner.flatFileList));
}

void ScannerOperation::ListedOnceFileScanner::createOneFile(const std::string& path, const std::string& relativePath) {
  if (!listedPaths.insert(platform::standardizingPath(path)).second) return;
  FileScanner::createOneFile(path, relativePath);
}

}  // namespace pellora
