/*
 * Builds a sparse table. Level 0 holds each position, and each higher level holds the larger of
 * two halves taken from the level below. position answers a range with two runs of one
 * power-of-two width that overlap.
 */
#include "platform/geo/RangeMaximum.h"

#include <bit>
#include <utility>

namespace pellora::platform {

RangeMaximum::RangeMaximum(std::vector<float> values) : values_(std::move(values)) {
  if (values_.empty()) return;
  std::vector<std::uint32_t> level(values_.size());
  for (std::uint32_t index = 0; index < level.size(); ++index) level[index] = index;
  levels_.push_back(std::move(level));
  for (std::size_t width = 2; width <= values_.size(); width *= 2) {
    const auto& below = levels_.back();
    std::vector<std::uint32_t> next(values_.size() - width + 1);
    for (std::size_t index = 0; index < next.size(); ++index) {
      next[index] = larger(below[index], below[index + width / 2]);
    }
    levels_.push_back(std::move(next));
  }
}

std::uint32_t RangeMaximum::position(std::size_t first, std::size_t last) const {
  // For [1, 4) the span is 3, so level 1 (width 2) compares the largest of [1, 3) and of [2, 4);
  // overlap does not change a maximum.
  const auto level = static_cast<std::size_t>(std::bit_width(last - first) - 1);
  const std::size_t width = std::size_t{1} << level;
  return larger(levels_[level][first], levels_[level][last - width]);
}

}  // namespace pellora::platform
