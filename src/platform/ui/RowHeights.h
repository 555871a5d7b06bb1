#pragma once
// The heights of a table's rows under automatic row heights, kept as a Fenwick tree so that a row's
// top, the row at a point and a changed height each cost O(log n) however many rows there are.
#include <vector>

namespace pellora::platform {

class RowHeights {
 public:
  // Every row gets the estimate.
  void reset(int count, double estimate);
  int count() const { return static_cast<int>(heights_.size()); }
  bool empty() const { return heights_.empty(); }
  double height(int row) const { return heights_[row]; }
  // The sum of the heights of the rows above the row; top(count()) is the total.
  double top(int row) const;
  double total() const { return top(count()); }
  void set(int row, double height);
  // The row whose span holds y, or -1 outside all rows.
  int rowAt(double y) const;
  // Row operations keep the heights with their rows (O(n)).
  void insert(int row, double height);
  void move(int from, int to);

 private:
  void rebuild();

  std::vector<double> heights_;
  std::vector<double> tree_;  // 1-based partial sums
  int highestStep_ = 0;
};

}  // namespace pellora::platform
