#pragma once
// Turns the sources the user added into nodes appended to a flat file list: a folder is walked
// deeply, skipping items whose names begin with a period and the insides of file packages (a
// package becomes one file). Names are kept as the file system holds them, as bytes that need not
// be UTF-8, so that such a file is read and written under its own name; views show them with the
// invalid bytes replaced. One scanner serves one scan, on one thread; the progress fields
// may be read from any thread meanwhile.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "catalogue/FlatFileList.h"
#include "catalogue/HierarchicalFileList.h"
#include "catalogue/SortMode.h"

namespace pellora {

class FileScanner {
 public:
  FileScanner() = default;
  virtual ~FileScanner() = default;
  FileScanner(const FileScanner&) = delete;
  FileScanner& operator=(const FileScanner&) = delete;

  // Appends a node for every item below the folder that passes the rules: files (and packages)
  // when `includeFiles`, folders when `includeFolders`. A folder that cannot be read gives
  // nothing; a name that is not UTF-8 is skipped, with what lies below it, and reported.
  virtual void deepScan(const std::string& sourcePath, bool includeFiles, bool includeFolders);
  // Appends a file node for `path`, in the folder `relativePath` below its source.
  virtual void createOneFile(const std::string& path, const std::string& relativePath);
  // Appends a folder node for `path`.
  virtual void createOneFolder(const std::string& path, const std::string& relativePath);

  // Asked between items; when it answers true the walk stops where it is (the scan was cancelled).
  void setCancellationCheck(std::function<bool()> isCancelled) { isCancelled_ = std::move(isCancelled); }

  FlatFileList flatFileList;
  HierarchicalFileList hierarchicalFileList;
  SortMode firstSortMode = SortMode::nameAndSequenceAscending;
  SortMode secondSortMode = SortMode::nameAndSequenceAscending;
  // The number of nodes made so far, for the progress display.
  std::atomic<std::int64_t> currentTotalItemsScanned{0};
  // Set by the scan when it sorts after a source, never cleared.
  std::atomic<bool> isSorting{false};

 private:
  bool isCancelled() const { return isCancelled_ && isCancelled_(); }

  std::function<bool()> isCancelled_;
};

}  // namespace pellora
