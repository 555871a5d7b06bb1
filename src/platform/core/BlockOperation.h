#pragma once
// An operation that runs one block.
#include <functional>

#include "platform/core/Operation.h"

namespace pellora::platform {

class BlockOperation : public Operation {
 public:
  explicit BlockOperation(std::function<void()> block) : block_(std::move(block)) {}
  void main() override {
    if (block_) block_();
  }

 private:
  std::function<void()> block_;
};

}  // namespace pellora::platform
