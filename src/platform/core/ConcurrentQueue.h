#pragma once
// A concurrent queue: blocks start in the order given and may run side by side; a barrier block
// runs alone, after everything queued before it and before everything queued after it.
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/core/QueueEngine.h"

namespace pellora::platform {

class ConcurrentQueue {
 public:
  // `width` caps the blocks running at once; 0 means one per processor (at least 2).
  explicit ConcurrentQueue(std::string label, int width = 0);

  void async(std::function<void()> block);
  void asyncBarrier(std::function<void()> block);
  // Run the block as async/asyncBarrier would, wait for it and return its result.
  template <class F>
  auto sync(F&& block) -> std::invoke_result_t<F> { return run(std::forward<F>(block), false); }
  template <class F>
  auto syncBarrier(F&& block) -> std::invoke_result_t<F> { return run(std::forward<F>(block), true); }

  const std::string& label() const { return engine_.label(); }

 private:
  template <class F>
  auto run(F&& block, bool barrier) -> std::invoke_result_t<F>;
  QueueEngine engine_;
};

template <class F>
auto ConcurrentQueue::run(F&& block, bool barrier) -> std::invoke_result_t<F> {
  using Result = std::invoke_result_t<F>;
  if constexpr (std::is_void_v<Result>) {
    engine_.sync(std::forward<F>(block), barrier);
  } else {
    std::optional<Result> result;
    engine_.sync([&] { result.emplace(block()); }, barrier);
    return std::move(*result);
  }
}

}  // namespace pellora::platform
