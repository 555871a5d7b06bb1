/*
 * Keeps two independent path sets, each under its own lock: read marks, which queries only
 * inspect, and write turns. beginWrite blocks on a condition variable until the path's turn is
 * free. Every begin needs an end for the same path, and WriteTurn pairs them for writes.
 */
#include "readers/FileOperationLock.h"

#include <mutex>

namespace pellora {

FileOperationLock& FileOperationLock::shared() {
  // Never deleted, so no destructor runs during exit.
  static auto* lock = new FileOperationLock();  // kept to the end: reads may run during exit
  return *lock;
}

void FileOperationLock::beginMetadataRetrieval(std::string_view path) {
  std::unique_lock guard(lock_);
  filesBeingRead_.emplace(path);
}

void FileOperationLock::endMetadataRetrieval(std::string_view path) {
  std::unique_lock guard(lock_);
  const auto found = filesBeingRead_.find(path);
  if (found != filesBeingRead_.end()) filesBeingRead_.erase(found);
}

std::vector<std::string> FileOperationLock::anyMetadataRetrievalActive(const std::vector<std::string>& paths) const {
  std::vector<std::string> marked;
  std::shared_lock guard(lock_);
  for (const std::string& path : paths) {
    if (filesBeingRead_.contains(path)) marked.push_back(path);
  }
  return marked;
}

void FileOperationLock::beginWrite(const std::string& path) {
  std::unique_lock guard(writeMutex_);
  writeEnded_.wait(guard, [&] { return !filesBeingWritten_.contains(path); });
  filesBeingWritten_.insert(path);
}

void FileOperationLock::endWrite(const std::string& path) {
  {
    std::lock_guard guard(writeMutex_);
    filesBeingWritten_.erase(path);
  }
  // Notifies after unlocking, and notifies all waiters, because waiters for every path share one
  // condition variable and each re-checks its own path.
  writeEnded_.notify_all();
}

}  // namespace pellora
