#pragma once
// Helpers for tests of nodes and their reads: a pumped main queue, a way to hold the data
// coordinator's queue, an observer that records its updates, and a map that records its markers.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "catalogue/DataIsReadyObserver.h"
#include "catalogue/Node.h"
#include "platform/core/MainQueue.h"
#include "platform/core/PumpedMainExecutor.h"
#include "readers/DataCoordinator.h"
#include "readers/MapMarkerSink.h"
#include "readers/MapViewDelegateRegistry.h"

namespace pellora::testing {

// A path where no file is, new on every call: the store keeps its values for the whole process.
inline std::string missingFile(const std::string& name) {
  static std::atomic<int> counter{0};
  return "/nonexistent-pellora-test/" + std::to_string(++counter) + "/" + name;
}

inline void waitForQueuedReads() { DataCoordinator::shared().queue().waitUntilAllOperationsAreFinished(); }

// Runs the main queue in the test; afterwards lets every queued read finish.
class NodeTestBase : public ::testing::Test {
 protected:
  void SetUp() override { main = platform::PumpedMainExecutor::install(); }
  void TearDown() override {
    waitForQueuedReads();
    main->drain();
  }
  std::shared_ptr<platform::PumpedMainExecutor> main;
};

// Holds the data coordinator's one worker until released, so that tests can see what is queued.
// Returns once the hold runs: a read queued later at a higher priority cannot go ahead of it.
class QueueHold {
 public:
  QueueHold() {
    // The block may start only after the hold is gone: it keeps the state alive itself.
    DataCoordinator::shared().queue().addOperation([state = state_] {
      std::unique_lock lock(state->mutex);
      state->started = true;
      state->changed.notify_all();
      state->changed.wait(lock, [&] { return state->released; });
    });
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [&] { return state_->started; });
  }
  ~QueueHold() { release(); }
  void release() {
    std::lock_guard lock(state_->mutex);
    state_->released = true;
    state_->changed.notify_all();
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool released = false;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

class RecordingObserver : public DataIsReadyObserver {
 public:
  explicit RecordingObserver(std::function<void(MetadataSource)> onUpdate = {}) : onUpdate_(std::move(onUpdate)) {}
  void update(MetadataSource source) override {
    EXPECT_TRUE(platform::MainQueue::isMainThread());
    updates.push_back(source);
    if (onUpdate_) onUpdate_(source);
  }
  std::vector<MetadataSource> updates;

 private:
  std::function<void(MetadataSource)> onUpdate_;
};

// Records "add <path>", "remove <path>", and "removeAll"; any thread.
class RecordingMap : public MapMarkerSink {
 public:
  void addMarker(const std::shared_ptr<Node>& node) override { record("add " + node->absolutePath); }
  void removeMarker(const std::shared_ptr<Node>& node) override { record("remove " + node->absolutePath); }
  void removeMarkers(std::vector<std::shared_ptr<Node>> nodes) override {
    for (const auto& node : nodes) record("remove " + node->absolutePath);
  }
  void removeAllMediaFileMarkers() override { record("removeAll"); }

  std::vector<std::string> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::function<void(const std::string&)> onEvent;

 private:
  void record(const std::string& event) {
    if (onEvent) onEvent(event);
    std::lock_guard lock(mutex_);
    events_.push_back(event);
  }
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
};

// Holds the reads of files with a complete position (each places its map marker) on their reading
// thread until let through, so that a sort's wait for its reads stays open as long as a test needs.
// It installs a recording map of its own; when it goes it lets every read through and removes the
// map, so declare it after whatever waits for those reads when it goes (an engine).
class ReadGate {
 public:
  ReadGate() {
    map_->onEvent = [this](const std::string& event) {
      if (event.starts_with("add ")) pass();
    };
    MapViewDelegateRegistry::install(map_);
  }
  ~ReadGate() {
    allow(std::numeric_limits<int>::max());
    MapViewDelegateRegistry::install(nullptr);
  }
  ReadGate(const ReadGate&) = delete;
  ReadGate& operator=(const ReadGate&) = delete;

  // Lets that many reads through in all, counted from the gate's start.
  void allow(int reads) {
    std::lock_guard lock(mutex_);
    allowed_ = reads;
    changed_.notify_all();
  }
  // How many reads have come to the gate, let through or not.
  int reached() {
    std::lock_guard lock(mutex_);
    return reached_;
  }

 private:
  void pass() {
    std::unique_lock lock(mutex_);
    const int number = reached_++;
    changed_.notify_all();
    changed_.wait(lock, [&] { return number < allowed_; });
  }

  std::shared_ptr<RecordingMap> map_ = std::make_shared<RecordingMap>();
  std::mutex mutex_;
  std::condition_variable changed_;
  int reached_ = 0;
  int allowed_ = 0;
};

}  // namespace pellora::testing
