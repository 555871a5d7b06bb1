/*
 * Keeps the heights in heights_ and their partial sums in tree_; set updates the tree in place,
 * while reset, insert and move rebuild it.
 */
#include "platform/ui/RowHeights.h"

namespace pellora::platform {

void RowHeights::reset(int count, double estimate) {
  heights_.assign(static_cast<std::size_t>(count), estimate);
  rebuild();
}

void RowHeights::rebuild() {
  const int n = count();
  tree_.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int index = 1; index <= n; ++index) {
    tree_[index] += heights_[index - 1];
    // Each node adds itself to the next node whose range covers it. Four rows give tree[1] = h0,
    // tree[2] = h0 + h1, tree[3] = h2, tree[4] = all four.
    const int parent = index + (index & -index);
    if (parent <= n) tree_[parent] += tree_[index];
  }
  // The largest power of two not above n starts rowAt's descent; with no rows it stays 1.
  highestStep_ = 1;
  while (highestStep_ * 2 <= n) highestStep_ *= 2;
}

double RowHeights::top(int row) const {
  double sum = 0;
  // Sums heights 0 to row - 1, so top(0) is 0.
  for (int index = row; index > 0; index -= index & -index) sum += tree_[index];
  return sum;
}

void RowHeights::set(int row, double height) {
  const double delta = height - heights_[row];
  heights_[row] = height;
  // The tree is 1-based, so row r sits at r + 1.
  for (int index = row + 1; index <= count(); index += index & -index) tree_[index] += delta;
}

int RowHeights::rowAt(double y) const {
  if (y < 0 || heights_.empty()) return -1;
  // The number of rows that end at or above y is the row that holds it.
  int position = 0;
  double rest = y;
  for (int step = highestStep_; step > 0; step /= 2) {
    // Taking a node whose sum equals the rest puts a boundary in the lower row: heights 10, 20 and
    // y 10 give row 1; y past the total gives count and so -1.
    if (position + step <= count() && tree_[position + step] <= rest) {
      position += step;
      rest -= tree_[position];
    }
  }
  return position < count() ? position : -1;
}

void RowHeights::insert(int row, double height) {
  heights_.insert(heights_.begin() + row, height);
  rebuild();
}

void RowHeights::move(int from, int to) {
  const double height = heights_[from];
  heights_.erase(heights_.begin() + from);
  heights_.insert(heights_.begin() + to, height);
  rebuild();
}

}  // namespace pellora::platform
