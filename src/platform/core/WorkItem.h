#pragma once
// A cancellable block of work: cancelling before it runs keeps it from running.
#include <atomic>
#include <functional>
#include <memory>

namespace pellora::platform {

class WorkItem {
 public:
  explicit WorkItem(std::function<void()> block);
  static std::shared_ptr<WorkItem> make(std::function<void()> block);

  // Runs the block, unless the item was cancelled.
  void perform();
  // Keeps the block from running later; a run already under way is not interrupted.
  void cancel();
  bool isCancelled() const;

 private:
  std::function<void()> block_;
  std::atomic<bool> cancelled_{false};
};

}  // namespace pellora::platform
