#pragma once
// A serial queue: blocks run one at a time on a thread of the queue, in the order given.
// Destroying the queue runs the blocks still queued first.
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/core/QueueEngine.h"

namespace pellora::platform {

class SerialQueue {
 public:
  explicit SerialQueue(std::string label);

  void async(std::function<void()> block);
  // Runs the block on the queue after those before it and returns its result. Calling it from a
  // block of the same queue would deadlock and stops the program.
  template <class F>
  auto sync(F&& block) -> std::invoke_result_t<F>;

  const std::string& label() const { return engine_.label(); }
  bool isCurrent() const { return engine_.isCurrent(); }

 private:
  QueueEngine engine_;
};

template <class F>
auto SerialQueue::sync(F&& block) -> std::invoke_result_t<F> {
  using Result = std::invoke_result_t<F>;
  if constexpr (std::is_void_v<Result>) {
    engine_.sync(std::forward<F>(block));
  } else {
    std::optional<Result> result;
    engine_.sync([&] { result.emplace(block()); });
    return std::move(*result);
  }
}

}  // namespace pellora::platform
