#include "platform/core/QueueEngine.h"

#include <atomic>
#include <future>

#include "platform/core/Log.h"

namespace pellora::platform {

struct QueueEngine::State {
  struct Block {
    std::function<void()> run;
    bool barrier;
  };
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Block> blocks;
  int width = 1;
  int running = 0;
  int idle = 0;
  bool barrierRunning = false;
  bool stopping = false;

  bool frontCanStart() const {
    if (blocks.empty() || barrierRunning || running >= width) return false;
    return !blocks.front().barrier || running == 0;
  }
};

namespace {
thread_local const void* currentQueueState = nullptr;

// Blocks running on any queue. At its end the program waits for them before it tears down what they
// may still use (a queue dropped by its owner keeps running what was given to it). Never destroyed,
// as such a block may outlive every static.
struct Running {
  std::atomic<int> count{0};
  std::mutex mutex;
  std::condition_variable ended;
};
Running& running() {
  static auto* shared = new Running;
  return *shared;
}
}  // namespace

bool waitForBackgroundWorkToEnd(std::chrono::milliseconds limit) {
  std::unique_lock lock(running().mutex);
  return running().ended.wait_for(lock, limit, [] { return running().count.load() == 0; });
}

QueueEngine::QueueEngine(std::string label, int width)
    : label_(std::move(label)), state_(std::make_shared<State>()) {
  state_->width = width < 1 ? 1 : width;
}

QueueEngine::~QueueEngine() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  state_->changed.notify_all();
  for (auto& thread : threads_) {
    // A block may drop the last reference to its own queue: that thread finishes on its own.
    if (thread.get_id() == std::this_thread::get_id()) {
      thread.detach();
    } else {
      thread.join();
    }
  }
}

void QueueEngine::work(const std::shared_ptr<State>& state) {
  currentQueueState = state.get();
  std::unique_lock lock(state->mutex);
  for (;;) {
    ++state->idle;
    state->changed.wait(lock, [&] { return state->frontCanStart() || (state->stopping && state->blocks.empty()); });
    --state->idle;
    if (!state->frontCanStart()) return;  // stopping, nothing left
    auto block = std::move(state->blocks.front());
    state->blocks.pop_front();
    ++state->running;
    state->barrierRunning = block.barrier;
    lock.unlock();
    running().count.fetch_add(1);
    block.run();
    block.run = nullptr;  // release what the block holds outside the lock
    if (running().count.fetch_sub(1) == 1) {
      std::lock_guard endedLock(running().mutex);
      running().ended.notify_all();
    }
    lock.lock();
    --state->running;
    state->barrierRunning = false;
    state->changed.notify_all();
  }
}

void QueueEngine::spawnIfNeeded(std::unique_lock<std::mutex>& lock) {
  if (state_->idle == 0 && static_cast<int>(threads_.size()) < state_->width) {
    threads_.emplace_back([state = state_] { work(state); });
  }
  lock.unlock();
  state_->changed.notify_all();
}

void QueueEngine::async(std::function<void()> block, bool barrier) {
  std::unique_lock lock(state_->mutex);
  state_->blocks.push_back({std::move(block), barrier});
  spawnIfNeeded(lock);
}

void QueueEngine::sync(const std::function<void()>& block, bool barrier) {
  if (isCurrent()) {
    if (barrier || state_->width == 1) fatal("sync on the queue \"" + label_ + "\" from its own block deadlocks");
    block();
    return;
  }
  std::promise<void> done;
  async(
      [&] {
        block();
        done.set_value();
      },
      barrier);
  done.get_future().wait();
}

void QueueEngine::setWidth(int width) {
  std::unique_lock lock(state_->mutex);
  state_->width = width < 1 ? 1 : width;
  spawnIfNeeded(lock);
}

bool QueueEngine::isCurrent() const { return currentQueueState == state_.get(); }

}  // namespace pellora::platform
