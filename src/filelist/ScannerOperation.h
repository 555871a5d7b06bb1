#pragma once
// Builds a new flat file list from the snapshot's sources: a folder is walked deeply (files only),
// anything else becomes one file node; the whole list is then sorted by the snapshot's two orders
// (stably: the order a sort after each source would give). A file reached through two sources is
// listed once. A sort that has files to read first is not made: the list stays as walked, and the
// engine has a re-sort order it. Reports its list to the engine unless cancelled; a cancelled scan
// hands the engine the nodes it made.
#include <memory>
#include <string>
#include <unordered_set>

#include "catalogue/FileScanner.h"
#include "catalogue/FlatFileList.h"
#include "filelist/OutputEngineOperationType.h"
#include "location/DataModelSnapshot.h"
#include "platform/core/Operation.h"

namespace pellora {

class OutputEngine;

class ScannerOperation : public platform::Operation, public OutputEngineOperationType {
 public:
  ScannerOperation(OutputEngine& outputEngine, DataModelSnapshot dataModelSnapshot);

  void main() override;

  // Both count the nodes made so far.
  std::int64_t currentFileCount() const override { return scanner.currentTotalItemsScanned; }
  std::int64_t totalFileCount() const override { return scanner.currentTotalItemsScanned; }
  OutputOperationTypeEnum type() const override { return OutputOperationTypeEnum::scanning; }
  // True from the end of the first source on.
  bool indeterminateProgress() const override { return scanner.isSorting; }

  OutputEngine& outputEngine;
  const DataModelSnapshot dataModelSnapshot;
  // The result, once the scan is done.
  std::shared_ptr<const FlatFileList> flatFileList;
  // Whether the result is in the order walked, since sorting it waits for files to be read.
  bool sortWaitsForReads = false;

 private:
  // Sets flatFileList unless cancelled.
  void scan();

  // Skips a path it has listed before (in its normal form), so overlapping sources add nothing twice.
  class ListedOnceFileScanner : public FileScanner {
   public:
    void createOneFile(const std::string& path, const std::string& relativePath) override;

   private:
    std::unordered_set<std::string> listedPaths;
  };

  ListedOnceFileScanner scanner;
};

}  // namespace pellora
