#include "platform/core/QueueEngine.h"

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
    block.run();
    block.run = nullptr;  // release what the block holds outside the lock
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
