#pragma once
// The main queue: work that must run on the main thread (views, listeners that touch views).
// Its executor is installed once at start-up (Qt's event loop in the program, a
// PumpedMainExecutor in tests); until then a PumpedMainExecutor holds the work.
#include <functional>
#include <optional>
#include <memory>
#include <type_traits>

#include "platform/core/MainExecutor.h"
#include "platform/core/WorkItem.h"

namespace pellora::platform {

class MainQueue {
 public:
  // Runs the work on the main thread, after the work queued before it.
  static void async(std::function<void()> work);
  static void async(std::shared_ptr<WorkItem> item);
  // Runs the work on the main thread once `seconds` have passed; cancel the returned item to stop it.
  static std::shared_ptr<WorkItem> asyncAfter(double seconds, std::function<void()> work);
  static void asyncAfter(double seconds, std::shared_ptr<WorkItem> item);

  // Runs `work` on the main thread and waits for it; on the main thread it runs at once.
  template <class F>
  static auto sync(F&& work) -> std::invoke_result_t<F>;

  // True on the process's initial thread, which runs the event loop.
  static bool isMainThread();

  static void install(std::shared_ptr<MainExecutor> executor);
  static std::shared_ptr<MainExecutor> executor();

 private:
  static void syncVoid(const std::function<void()>& work);
};

template <class F>
auto MainQueue::sync(F&& work) -> std::invoke_result_t<F> {
  using Result = std::invoke_result_t<F>;
  if constexpr (std::is_void_v<Result>) {
    syncVoid(std::forward<F>(work));
  } else {
    std::optional<Result> result;
    syncVoid([&] { result.emplace(work()); });
    return std::move(*result);
  }
}

}  // namespace pellora::platform
