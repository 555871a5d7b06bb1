#pragma once
// The set of files whose metadata is being read again after a write. The readers mark a file for
// the whole re-read; the write engine asks which of its files are marked and holds those back.
// A set, not a count: marking twice and unmarking once leaves the file unmarked. Nothing waits
// inside it. A mark is in effect when the call returns, so a query made after it sees it.
#include <set>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pellora {

class FileOperationLock {
 public:
  // The process-wide lock, made on first use.
  static FileOperationLock& shared();

  void beginMetadataRetrieval(std::string_view path);
  void endMetadataRetrieval(std::string_view path);

  // Those of `paths` that are marked, in the order given (a path given twice comes twice).
  std::vector<std::string> anyMetadataRetrievalActive(const std::vector<std::string>& paths) const;

 private:
  // Marks take it exclusively; queries share it and run side by side.
  mutable std::shared_mutex lock_;
  std::set<std::string, std::less<>> filesBeingRead_;
};

}  // namespace pellora
