#pragma once
// The three-valued answer of comparing two nodes under one sort order.
#include <cstdint>

namespace pellora {

enum class NodeComparisonResult : std::int64_t {
  bBeforeA = 0,
  aBeforeB = 1,
  same = 2,
};

}  // namespace pellora
