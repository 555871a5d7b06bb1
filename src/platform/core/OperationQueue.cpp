/*
 * Runs operations on a QueueEngine whose width follows the concurrency count. It keeps shared
 * State: a list of the entries queued or running and, for those not started, iterators grouped by
 * priority. Each addOperation posts one engine block, and that block runs whichever waiting
 * operation ranks first at that moment, so blocks and operations match one to one without a block
 * being tied to a particular operation. When an operation finishes, its entry is erased; if none
 * remain, the waiters for an empty queue are woken.
 */
#include "platform/core/OperationQueue.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <thread>

#include "platform/core/BlockOperation.h"
#include "platform/core/Log.h"

namespace pellora::platform {
namespace {
// A count of 0 or below means the processor count, at least 2: a hardware_concurrency of 0 or 1
// still gives 2.
int effectiveWidth(int count) {
  return count > 0 ? count : std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
}
}  // namespace

// Kept for queues of many operations (a scan queues one read per file at once): adding, starting
// and finishing an operation take no time that grows with the number queued.
struct OperationQueue::State {
  using Entries = std::list<std::shared_ptr<Operation>>;
  mutable std::mutex mutex;
  std::condition_variable emptied;
  // A std::list keeps its iterators valid while other entries are inserted or erased, which is
  // what lets waiting hold them.
  Entries entries;  // queued or running, in the order added
  // The operations not started yet: highest priority first, in the order added within one.
  std::map<int, std::deque<Entries::iterator>, std::greater<int>> waiting;
  // Holds the count as given, -1 included, while the engine gets the effective width.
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
    // markQueued is true only on its first call, so a second add aborts even while the first is
    // still waiting.
    if (!operation->markQueued() || operation->isFinished() || operation->isExecuting()) {
      fatal("OperationQueue \"" + name() + "\": operation added twice");
    }
    const auto position = state_->entries.insert(state_->entries.end(), std::move(operation));
    // For example, priorities high, normal, high added in that order give waiting {4: [first,
    // third], 0: [second]}.
    state_->waiting[static_cast<int>((*position)->queuePriority())].push_back(position);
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
  State::Entries::iterator position;
  {
    std::lock_guard lock(state.mutex);
    if (state.waiting.empty()) return;
    auto highest = state.waiting.begin();
    position = highest->second.front();
    highest->second.pop_front();
    // Erasing an emptied priority bucket keeps begin() on a priority that still has work.
    if (highest->second.empty()) state.waiting.erase(highest);
    next = *position;
  }
  // The operation is started outside the lock, so other blocks can pick their operations and
  // callers can add new ones meanwhile.
  next->start();
  std::lock_guard lock(state.mutex);
  // The entry is erased only after start returns, so operations() and operationCount() include
  // running operations.
  state.entries.erase(position);
  if (state.entries.empty()) state.emptied.notify_all();
}

std::vector<std::shared_ptr<Operation>> OperationQueue::operations() const {
  std::lock_guard lock(state_->mutex);
  std::vector<std::shared_ptr<Operation>> result;
  result.reserve(state_->entries.size());
  for (const auto& operation : state_->entries) result.push_back(operation);
  return result;
}

size_t OperationQueue::operationCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->entries.size();
}

void OperationQueue::cancelAllOperations() {
  // A snapshot is taken first so that cancel runs without the queue's lock; an operation added
  // after the snapshot is not cancelled.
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
  // The engine's width is changed outside the state lock.
  engine_.setWidth(effectiveWidth(count));
}

int OperationQueue::maxConcurrentOperationCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->maxCount;
}

}  // namespace pellora::platform
