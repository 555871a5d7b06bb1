#pragma once
// Doubles for the write engine's tests: a scheduler whose delays the test fires by hand, a file
// writer that records its calls and can hold a write until released, and an alert presenter that
// records the alerts and answers as told.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "location/WriteEngine.h"
#include "platform/core/WorkItem.h"
#include "platform/core/Alert.h"

namespace pellora::testing {

class ManualScheduler {
 public:
  std::shared_ptr<platform::WorkItem> after(double seconds, std::function<void()> work) {
    auto item = platform::WorkItem::make(std::move(work));
    std::lock_guard guard(mutex_);
    scheduled_.push_back({seconds, item});
    ++count_;
    return item;
  }
  // Items scheduled so far, run, cancelled or not.
  size_t scheduledCount() {
    std::lock_guard guard(mutex_);
    return count_;
  }
  // The delays of the items not yet run or cancelled.
  std::vector<double> waiting() {
    std::lock_guard guard(mutex_);
    std::vector<double> delays;
    for (const auto& [seconds, item] : scheduled_) {
      if (!item->isCancelled()) delays.push_back(seconds);
    }
    return delays;
  }
  // Runs (on the calling thread) every waiting item of that delay; how many ran.
  size_t fire(double seconds) {
    std::vector<std::shared_ptr<platform::WorkItem>> due;
    {
      std::lock_guard guard(mutex_);
      for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->first == seconds) {
          if (!it->second->isCancelled()) due.push_back(it->second);
          it = scheduled_.erase(it);
        } else {
          ++it;
        }
      }
    }
    for (const auto& item : due) item->perform();
    return due.size();
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<double, std::shared_ptr<platform::WorkItem>>> scheduled_;
  size_t count_ = 0;
};

// At a fixture's end, after its wait for the writes: a write still running would call the
// fixture's writers once they are freed, so the process ends here, naming the test.
inline void endUnlessWritesEnded(bool ended) {
  if (ended) return;
  std::fprintf(stderr, "Writes were still running at the end of %s\n",
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::_Exit(1);
}

class RecordingWriter {
 public:
  struct Call {
    std::string path;
    std::vector<std::string> pairs;
  };
  bool write(const std::string& path, const std::vector<std::string>& pairs, std::string* message) {
    std::unique_lock guard(mutex_);
    calls_.push_back({path, pairs});
    if (!writing_.insert(path).second) overlapped_ = true;
    changed_.notify_all();
    changed_.wait(guard, [&] { return !holding_ && !heldPaths_.contains(path); });
    writing_.erase(path);
    const auto failure = failures_.find(path);
    if (failure == failures_.end()) return true;
    if (message) *message = failure->second;
    return false;
  }
  void fail(const std::string& path, const std::string& message) {
    std::lock_guard guard(mutex_);
    failures_[path] = message;
  }
  void succeed(const std::string& path) {
    std::lock_guard guard(mutex_);
    failures_.erase(path);
  }
  // While held, each write waits (after being recorded) until release().
  void hold() {
    std::lock_guard guard(mutex_);
    holding_ = true;
  }
  void release() {
    {
      std::lock_guard guard(mutex_);
      holding_ = false;
      heldPaths_.clear();
    }
    changed_.notify_all();
  }
  // While held, writes of that file wait (after being recorded) until release(path).
  void hold(const std::string& path) {
    std::lock_guard guard(mutex_);
    heldPaths_.insert(path);
  }
  void release(const std::string& path) {
    {
      std::lock_guard guard(mutex_);
      heldPaths_.erase(path);
    }
    changed_.notify_all();
  }
  // Whether a write of a file began while another write of it ran.
  bool overlapped() {
    std::lock_guard guard(mutex_);
    return overlapped_;
  }
  void waitForCalls(size_t count) {
    std::unique_lock guard(mutex_);
    changed_.wait(guard, [&] { return calls_.size() >= count; });
  }
  std::vector<Call> calls() {
    std::lock_guard guard(mutex_);
    return calls_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Call> calls_;
  std::map<std::string, std::string> failures_;
  bool holding_ = false;
  std::set<std::string> heldPaths_;
  std::set<std::string> writing_;
  bool overlapped_ = false;
};

class RecordingAlertPresenter : public platform::AlertPresenter {
 public:
  int runModal(const platform::AlertContent& alert) override {
    alerts.push_back(alert);
    return answers.empty() ? platform::Alert::firstButtonReturn
                           : answers[std::min(alerts.size() - 1, answers.size() - 1)];
  }
  std::vector<platform::AlertContent> alerts;
  std::vector<int> answers;  // by alert, the last repeated
};

}  // namespace pellora::testing
