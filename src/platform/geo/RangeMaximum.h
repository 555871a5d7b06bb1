#pragma once
// Where the largest of a fixed list of values lies within any range of it, in constant time (a
// sparse table: for each power of two, the largest of every run of that length).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pellora::platform {

class RangeMaximum {
 public:
  RangeMaximum() = default;
  explicit RangeMaximum(std::vector<float> values);

  // The position of the largest value in [first, last), the first of equals; `first` < `last`.
  std::uint32_t position(std::size_t first, std::size_t last) const;
  float value(std::size_t position) const { return values_[position]; }

 private:
  std::uint32_t larger(std::uint32_t a, std::uint32_t b) const { return values_[b] > values_[a] ? b : a; }

  std::vector<float> values_;
  std::vector<std::vector<std::uint32_t>> levels_;  // level j: the largest of [i, i + 2^j)
};

}  // namespace pellora::platform
