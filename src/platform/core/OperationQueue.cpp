#include "platform/core/OperationQueue.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/core/BlockOperation.h"
#include "platform/core/Log.h"

namespace pellora::platform {
namespace {
int effectiveWidth(int count) {
  return count > 0 ? count : std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
}
}  // namespace

// Kept for queues of many operations (a scan queues one read per file at once): adding, starting
// and finishing an operation take no time that grows with the number queued.
struct OperationQueue::State {
  mutable std::mutex mutex;
  std::condition_variable emptied;
  std::map<uint64_t, std::shared_ptr<Operation>> entries;  // queued or running, by number (order added)
  std::unordered_map<const Operation*, uint64_t> numbers;
  // The numbers of the operations not started yet: highest priority first, in the order added within one.
  std::map<int, std::deque<uint64_t>, std::greater<int>> waiting;
  uint64_t nextNumber = 0;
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
    if (state_->numbers.contains(operation.get()) || operation->isFinished() || operation->isExecuting()) {
      fatal("OperationQueue \"" + name() + "\": operation added twice");
    }
    const uint64_t number = state_->nextNumber++;
    state_->numbers.emplace(operation.get(), number);
    state_->waiting[static_cast<int>(operation->queuePriority())].push_back(number);
    state_->entries.emplace(number, std::move(operation));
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
  uint64_t number = 0;
  {
    std::lock_guard lock(state.mutex);
    if (state.waiting.empty()) return;
    auto highest = state.waiting.begin();
    number = highest->second.front();
    highest->second.pop_front();
    if (highest->second.empty()) state.waiting.erase(highest);
    next = state.entries.at(number);
  }
  next->start();
  std::lock_guard lock(state.mutex);
  state.numbers.erase(next.get());
  state.entries.erase(number);
  if (state.entries.empty()) state.emptied.notify_all();
}

std::vector<std::shared_ptr<Operation>> OperationQueue::operations() const {
  std::lock_guard lock(state_->mutex);
  std::vector<std::shared_ptr<Operation>> result;
  result.reserve(state_->entries.size());
  for (const auto& entry : state_->entries) result.push_back(entry.second);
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
