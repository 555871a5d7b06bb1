#include "platform/core/OperationQueue.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/BlockOperation.h"
#include "platform/core/Log.h"

namespace pellora::platform {
namespace {
int effectiveWidth(int count) {
  return count > 0 ? count : std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
}
}  // namespace

struct OperationQueue::State {
  struct Entry {
    std::shared_ptr<Operation> operation;
    bool started = false;
  };
  mutable std::mutex mutex;
  std::condition_variable emptied;
  std::vector<Entry> entries;  // in the order added
  int maxCount = defaultMaxConcurrentOperationCount;
};

OperationQueue::OperationQueue(std::string name, int maxConcurrentOperationCount)
    : state_(std::make_shared<State>()), engine_(std::move(name), effectiveWidth(maxConcurrentOperationCount)) {
  state_->maxCount = maxConcurrentOperationCount;
}

OperationQueue::~OperationQueue() = default;

void OperationQueue::addOperation(std::shared_ptr<Operation> operation) {
  if (!operation) fatal("OperationQueue: null operation");
  {
    std::lock_guard lock(state_->mutex);
    const bool known = std::any_of(state_->entries.begin(), state_->entries.end(),
                                   [&](const State::Entry& entry) { return entry.operation == operation; });
    if (known || operation->isFinished() || operation->isExecuting()) {
      fatal("OperationQueue \"" + name() + "\": operation added twice");
    }
    state_->entries.push_back({std::move(operation)});
  }
  // One engine block per operation; each block starts whichever queued operation comes first then.
  engine_.async([state = state_] { runNext(*state); });
}

std::shared_ptr<Operation> OperationQueue::addOperation(std::function<void()> block) {
  auto operation = std::make_shared<BlockOperation>(std::move(block));
  addOperation(operation);
  return operation;
}

void OperationQueue::runNext(State& state) {
  std::shared_ptr<Operation> next;
  {
    std::lock_guard lock(state.mutex);
    State::Entry* best = nullptr;
    for (auto& entry : state.entries) {
      if (entry.started) continue;
      if (!best || entry.operation->queuePriority() > best->operation->queuePriority()) best = &entry;
    }
    if (!best) return;
    best->started = true;
    next = best->operation;
  }
  next->start();
  std::lock_guard lock(state.mutex);
  std::erase_if(state.entries, [&](const State::Entry& entry) { return entry.operation == next; });
  if (state.entries.empty()) state.emptied.notify_all();
}

std::vector<std::shared_ptr<Operation>> OperationQueue::operations() const {
  std::lock_guard lock(state_->mutex);
  std::vector<std::shared_ptr<Operation>> result;
  for (const auto& entry : state_->entries) result.push_back(entry.operation);
  return result;
}

size_t OperationQueue::operationCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->entries.size();
}

void OperationQueue::cancelAllOperations() {
  for (const auto& operation : operations()) operation->cancel();
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
  std::unique_lock lock(state_->mutex);
  state_->emptied.wait(lock, [&] { return state_->entries.empty(); });
}

void OperationQueue::setMaxConcurrentOperationCount(int count) {
  {
    std::lock_guard lock(state_->mutex);
    state_->maxCount = count;
  }
  engine_.setWidth(effectiveWidth(count));
}

int OperationQueue::maxConcurrentOperationCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->maxCount;
}

}  // namespace pellora::platform
