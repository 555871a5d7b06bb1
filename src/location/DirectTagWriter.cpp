#include "location/DirectTagWriter.h"

#include <mutex>
#include <utility>

#include "catalogue/Node.h"
#include "location/ExifWriteManager.h"
#include "location/WriteEngine.h"
#include "platform/core/Log.h"
#include "readers/DataCoordinator.h"

namespace pellora {
namespace {
std::mutex writeFileMutex;
DirectTagWriter::WriteFile installedWriteFile;

DirectTagWriter::WriteFile writeFile() {
  std::lock_guard guard(writeFileMutex);
  if (installedWriteFile) return installedWriteFile;
  return [](const std::string& path, const std::vector<std::string>& pairs, std::string* message) {
    return ExifWriteManager::shared().setTagsOfFile(path, pairs, message);
  };
}
}  // namespace

void DirectTagWriter::installWriteFile(WriteFile write) {
  std::lock_guard guard(writeFileMutex);
  installedWriteFile = std::move(write);
}

std::size_t DirectTagWriter::writeEachFile(const std::vector<std::shared_ptr<Node>>& nodes, const PairsForPath& pairsFor,
                                           const std::function<void()>& afterEachFile) {
  const WriteFile write = writeFile();
  std::vector<WriteEngine::Failure> failures;
  for (const std::shared_ptr<Node>& node : nodes) {
    std::string message;
    if (!write(node->absolutePath, pairsFor(node->absolutePath), &message)) {
      platform::printLine("Direct write failed: " + node->absolutePath + ": " + message);
      failures.emplace_back(node->absolutePath, message.empty() ? "Unknown error" : message);
    }
    DataCoordinator::shared().invalidateData(node);
    if (afterEachFile) afterEachFile();
  }
  WriteEngine::showErrorSummary(failures);
  return failures.size();
}

}  // namespace pellora
