#pragma once
// The set of files whose metadata is being read again after a write. The readers mark a file for
// the whole re-read; the write engine asks which of its files are marked and holds those back.
// A set, not a count: marking twice and unmarking once leaves the file unmarked. Nothing waits
// inside it. A mark is in effect when the call returns, so a query made after it sees it.
#include <condition_variable>
#include <mutex>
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

  // Writers of one file take turns: beginWrite waits while another write of the path runs. The
  // write engine's queue and the editors' direct writes both pass through it.
  void beginWrite(const std::string& path);
  void endWrite(const std::string& path);

  // Holds the path's write turn for its lifetime.
  class WriteTurn {
   public:
    WriteTurn(FileOperationLock& lock, std::string path) : lock_(lock), path_(std::move(path)) { lock_.beginWrite(path_); }
    ~WriteTurn() { lock_.endWrite(path_); }
    WriteTurn(const WriteTurn&) = delete;
    WriteTurn& operator=(const WriteTurn&) = delete;

   private:
    FileOperationLock& lock_;
    const std::string path_;
  };

 private:
  // Marks take it exclusively; queries share it and run side by side.
  mutable std::shared_mutex lock_;
  std::set<std::string, std::less<>> filesBeingRead_;

  std::mutex writeMutex_;
  std::condition_variable writeEnded_;
  std::set<std::string, std::less<>> filesBeingWritten_;
};

}  // namespace pellora
