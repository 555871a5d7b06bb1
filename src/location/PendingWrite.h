#pragma once
// The records of the write engine: one request for one file, all requests for one file merged, and
// the progress that the status line shows.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pellora {

class Node;

// Called on the main thread once the file has been written (true) or has failed (false).
using WriteCompletionHandler = std::function<void(bool success)>;

struct PendingWrite {
  std::string filePath;                   // the key by which writes are merged
  std::vector<std::string> tagValuePairs; // tag, value, tag, value...
  std::shared_ptr<Node> node;
  WriteCompletionHandler completionHandler;  // may be empty
  std::uint64_t askNumber = 0;               // its place in the file's writes; the engine takes it
};

struct ConsolidatedWrite {
  std::string filePath;
  std::shared_ptr<Node> node;  // the first request's
  std::vector<std::string> allTagValuePairs;
  std::vector<WriteCompletionHandler> completionHandlers;  // in arrival order
  std::vector<std::uint64_t> askNumbers;                   // of the merged requests, the first first

  // A new list made from the first request.
  static ConsolidatedWrite from(const PendingWrite& write);
  // Merges a later request: a tag already in the list gets the new value in place, a new tag and
  // its value are appended; its completion handler, when given, is appended.
  void merge(const PendingWrite& write);
  // Every tag of the request is in the list with the request's value: merging it would change nothing.
  bool holds(const PendingWrite& write) const;
};

struct WriteEngineViewModel {
  bool isActive = false;
  std::int64_t currentFileIndex = 0;  // zero-based, within the running batch
  std::int64_t totalFileCount = 0;
  bool indeterminateProgress = false;
  std::optional<std::string> currentFilePath;
};

}  // namespace pellora
