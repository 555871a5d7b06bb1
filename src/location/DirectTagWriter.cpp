#include "location/DirectTagWriter.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include "catalogue/Node.h"
#include "location/ExifWriteManager.h"
#include "location/WriteEngine.h"
#include "location/WriteOrder.h"
#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"
#include "platform/core/SerialQueue.h"
#include "readers/DataCoordinator.h"

namespace pellora {
namespace {
// What one call writes: each file's path and pairs, in order.
using CallWrites = std::vector<std::pair<std::string, std::vector<std::string>>>;

// A call not yet finished: its writes and its place among the writes of its files.
struct UnfinishedCall {
  CallWrites writes;
  WriteOrder::Number number = 0;
};

// What the calls share; kept to the end of the process, as the queue is.
struct State {
  std::mutex mutex;
  std::condition_variable idle;
  DirectTagWriter::WriteFile installedWriteFile;
  // The writes of the calls not yet finished, oldest first (calls finish in order).
  std::deque<UnfinishedCall> unfinishedCalls;
  WriteEngineViewModel progress;
};

State& state() {
  static auto* shared = new State;
  return *shared;
}

platform::SerialQueue& queue() {
  static auto* writes = new platform::SerialQueue("directTagWrites");
  return *writes;
}

DirectTagWriter::WriteFile writeFile() {
  std::lock_guard guard(state().mutex);
  if (state().installedWriteFile) return state().installedWriteFile;
  return [](const std::string& path, const std::vector<std::string>& pairs, std::string* message) {
    return ExifWriteManager::shared().setTagsOfFile(path, pairs, message);
  };
}

void setProgress(WriteEngineViewModel progress) {
  std::lock_guard guard(state().mutex);
  state().progress = std::move(progress);
}

struct FileWrite {
  std::shared_ptr<Node> node;
  std::vector<std::string> pairs;
};
}  // namespace

void DirectTagWriter::installWriteFile(WriteFile write) {
  std::lock_guard guard(state().mutex);
  state().installedWriteFile = std::move(write);
}

bool DirectTagWriter::writeEachFile(const std::vector<std::shared_ptr<Node>>& nodes, const PairsForPath& pairsFor,
                                    std::function<void()> afterEachFile, std::function<void()> afterLastFile,
                                    Withdrawn withdrawn) {
  std::vector<FileWrite> files;
  CallWrites writes;
  std::vector<std::string> paths;
  for (const std::shared_ptr<Node>& node : nodes) {
    files.push_back({node, pairsFor(node->absolutePath)});
    writes.emplace_back(node->absolutePath, files.back().pairs);
    paths.push_back(node->absolutePath);
  }
  auto& order = WriteOrder::shared();
  WriteOrder::Number number = 0;
  {
    std::lock_guard guard(state().mutex);
    // The same writes again before the last call's are done would only write the files twice,
    // unless the write engine was asked to write one of the files since: then this call is the last.
    if (!state().unfinishedCalls.empty() && state().unfinishedCalls.back().writes == writes) {
      const WriteOrder::Number last = state().unfinishedCalls.back().number;
      if (std::none_of(paths.begin(), paths.end(), [&](const std::string& path) {
            return order.askedSince(path, last, WriteOrder::Writer::queued);
          })) {
        return false;
      }
    }
    number = order.ask(WriteOrder::Writer::direct, paths);
    state().unfinishedCalls.push_back({std::move(writes), number});
  }
  queue().async([files = std::move(files), number, write = writeFile(), afterEachFile = std::move(afterEachFile),
                 afterLastFile = std::move(afterLastFile), withdrawn] {
    auto& order = WriteOrder::shared();
    std::vector<WriteEngine::Failure> failures;
    for (std::size_t i = 0; i < files.size(); ++i) {
      const FileWrite& file = files[i];
      const std::string& path = file.node->absolutePath;
      // The file's writes asked for before this one are written first.
      order.waitForEarlier(path, number);
      // A file that has left the file list since the click is not written, unless asked.
      if (withdrawn == Withdrawn::skipped && file.node->isWithdrawn()) {
        platform::debugLog("Not written, no longer listed: " + path);
        order.end(path, number);
        continue;
      }
      WriteEngineViewModel progress;
      progress.isActive = true;
      progress.currentFileIndex = static_cast<std::int64_t>(i);
      progress.totalFileCount = static_cast<std::int64_t>(files.size());
      progress.currentFilePath = path;
      setProgress(std::move(progress));
      // The program ends before this file's write: the rest of the call is not made.
      if (!order.begin(path, std::span<const WriteOrder::Number>(&number, 1))) {
        for (std::size_t rest = i; rest < files.size(); ++rest) order.end(files[rest].node->absolutePath, number);
        break;
      }
      std::string message;
      const bool written = write(path, file.pairs, &message);
      order.finish(path, written);
      order.end(path, number);
      if (!written) {
        platform::platformLog("Direct write failed: " + path + ": " + message);
        failures.emplace_back(path, message.empty() ? "Unknown error" : message);
      }
      platform::MainQueue::async([node = file.node, afterEachFile] {
        DataCoordinator::shared().invalidateData(node);
        if (afterEachFile) afterEachFile();
      });
    }
    setProgress({});
    platform::MainQueue::async([failures = std::move(failures), afterLastFile] {
      if (afterLastFile) afterLastFile();
      {
        std::lock_guard guard(state().mutex);
        state().unfinishedCalls.pop_front();
      }
      state().idle.notify_all();
      // A quit waiting for this call answers only once the alert is closed.
      WriteEngine::showErrorSummary(failures);
    });
  });
  return true;
}

WriteEngineViewModel DirectTagWriter::progress() {
  std::lock_guard guard(state().mutex);
  return state().progress;
}

bool DirectTagWriter::hasPendingWrites() {
  std::lock_guard guard(state().mutex);
  return !state().unfinishedCalls.empty();
}

void DirectTagWriter::waitForCompletion() {
  std::unique_lock guard(state().mutex);
  state().idle.wait(guard, [] { return state().unfinishedCalls.empty(); });
}

}  // namespace pellora
