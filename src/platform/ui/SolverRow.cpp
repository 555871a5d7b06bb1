/*
 * A Row's cells stay sorted by symbol id and are found by binary search. Each cell that enters or
 * leaves is reported to the RowChanges so the caller's column index stays in step. Column holds up
 * to three row ids inline and switches to a hashed set from the fourth. ObjectiveRow stores
 * coefficients in 1024-cell blocks indexed straight by id and updates lowering_ as each cell's
 * sign changes. Any coefficient whose magnitude falls below 1e-8 counts as cancelled: Row drops
 * the cell and ObjectiveRow zeroes it.
 */
#include "platform/ui/SolverRow.h"

#include <algorithm>

namespace pellora::platform::solver {

Row::Cells::iterator Row::find(Symbol symbol) {
  // Gives either the cell with that id or the position where it would go to keep the order.
  // Callers compare the id themselves.
  return std::lower_bound(cells_.begin(), cells_.end(), symbol.id,
                          [](const Cell& cell, std::uint32_t id) { return cell.symbol.id < id; });
}

double Row::coefficientFor(Symbol symbol) const {
  const auto it = std::lower_bound(cells_.begin(), cells_.end(), symbol.id,
                                   [](const Cell& cell, std::uint32_t id) { return cell.symbol.id < id; });
  return it != cells_.end() && it->symbol.id == symbol.id ? it->coefficient : 0.0;
}

void Row::insert(Symbol symbol, double coefficient, RowChanges& changes) {
  auto it = find(symbol);
  if (it != cells_.end() && it->symbol.id == symbol.id) {
    it->coefficient += coefficient;
    // For example, a cell holding 2.0 plus -2.0 is erased and reported as removed.
    if (nearZero(it->coefficient)) {
      cells_.erase(it);
      changes.removed(symbol);
    }
  } else if (!nearZero(coefficient)) {
    cells_.insert(it, Cell{symbol, coefficient});
    changes.added(symbol);
  }
}

void Row::insert(const Row& other, double coefficient, RowChanges& changes) {
  constant_ += other.constant_ * coefficient;
  // Merged into a buffer kept for the purpose, then copied back: the row keeps its own storage
  // unless it grows, so a pivot costs no allocation.
  thread_local std::vector<Cell> merged;
  merged.clear();
  merged.reserve(cells_.size() + other.cells_.size());
  auto mine = cells_.begin();
  auto theirs = other.cells_.begin();
  while (mine != cells_.end() || theirs != other.cells_.end()) {
    // A two-way merge of two id-sorted lists. Ids only here are copied, ids only in other are
    // scaled and reported as added, and shared ids are summed.
    if (theirs == other.cells_.end() || (mine != cells_.end() && mine->symbol.id < theirs->symbol.id)) {
      merged.push_back(*mine++);
    } else if (mine == cells_.end() || theirs->symbol.id < mine->symbol.id) {
      const double value = theirs->coefficient * coefficient;
      if (!nearZero(value)) {
        merged.push_back(Cell{theirs->symbol, value});
        changes.added(theirs->symbol);
      }
      ++theirs;
    } else {
      const double value = mine->coefficient + theirs->coefficient * coefficient;
      // The shared cell cancelled, so it is dropped and reported. A surviving shared cell is not
      // reported, because it was already in the row.
      if (nearZero(value)) {
        changes.removed(mine->symbol);
      } else {
        merged.push_back(Cell{mine->symbol, value});
      }
      ++mine;
      ++theirs;
    }
  }
  cells_.assign(merged.begin(), merged.end());
}

void Row::remove(Symbol symbol, RowChanges& changes) {
  auto it = find(symbol);
  if (it != cells_.end() && it->symbol.id == symbol.id) {
    cells_.erase(it);
    changes.removed(symbol);
  }
}

void Row::reverseSign() {
  constant_ = -constant_;
  for (Cell& cell : cells_) cell.coefficient = -cell.coefficient;
}

void Row::solveFor(Symbol symbol, RowChanges& changes) {
  auto it = find(symbol);
  // The symbol must be in the row, since its cell is used without checking. For example, 3 + 2x +
  // 4y = 0 solved for x gives factor -0.5, so x = -1.5 - 2y.
  const double factor = -1.0 / it->coefficient;
  cells_.erase(it);
  changes.removed(symbol);
  constant_ *= factor;
  for (Cell& cell : cells_) cell.coefficient *= factor;
}

void Row::solveFor(Symbol lhs, Symbol rhs, RowChanges& changes) {
  // Rewrites "lhs = row" as "row - lhs = 0" before solving that for rhs.
  insert(lhs, -1.0, changes);
  solveFor(rhs, changes);
}

bool Row::substitute(Symbol symbol, const Row& row, RowChanges& changes) {
  auto it = find(symbol);
  if (it == cells_.end() || it->symbol.id != symbol.id) return false;
  // Read before the erase, which invalidates the iterator.
  const double coefficient = it->coefficient;
  cells_.erase(it);
  changes.removed(symbol);
  insert(row, coefficient, changes);
  return true;
}

Column::Column(Column&& other) noexcept
    : size_(other.size_), large_(std::move(other.large_)) {
  // Copies all inline slots whatever the size. The source's large_ is left null and its size 0, so
  // it reads as empty.
  std::copy(other.inline_, other.inline_ + inlineCapacity, inline_);
  other.size_ = 0;
}

Column& Column::operator=(Column&& other) noexcept {
  if (this == &other) return *this;
  size_ = other.size_;
  std::copy(other.inline_, other.inline_ + inlineCapacity, inline_);
  large_ = std::move(other.large_);
  other.size_ = 0;
  return *this;
}

void Column::insert(std::uint32_t id) {
  // Inline mode rejects duplicates by scanning; the hashed set rejects them through insert's
  // result.
  if (large_ == nullptr && std::find(inline_, inline_ + size_, id) != inline_ + size_) return;
  if (large_ == nullptr && size_ < inlineCapacity) {
    inline_[size_++] = id;
    return;
  }
  if (large_ == nullptr) {
    // The fourth distinct id moves the inline ids into the set. From then on inline_ goes stale
    // and is never read, since forEach and erase go to large_ once it exists.
    large_ = std::make_unique<absl::flat_hash_set<std::uint32_t, OrderedKeyHash>>(inline_, inline_ + size_);
  }
  if (large_->insert(id).second) ++size_;
}

void Column::erase(std::uint32_t id) {
  if (large_ != nullptr) {
    size_ -= static_cast<std::uint32_t>(large_->erase(id));
    return;
  }
  for (std::uint32_t i = 0; i < size_; ++i) {
    if (inline_[i] != id) continue;
    // Order is not kept: the last id fills the gap.
    inline_[i] = inline_[--size_];
    return;
  }
}

double& ObjectiveRow::cell(std::uint32_t id) {
  // For example, id 2050 lands in block 2, slot 2. Blocks are made on first write, and
  // coefficientFor never allocates.
  const std::size_t block = id / blockSize;
  if (block >= blocks_.size()) blocks_.resize(block + 1);
  if (blocks_[block] == nullptr) blocks_[block] = std::make_unique<double[]>(blockSize);
  return blocks_[block][id % blockSize];
}

// The same arithmetic as Row's, cell by cell, so both kinds of row drop the same cancelled cells.
void ObjectiveRow::insert(Symbol symbol, double coefficient) {
  double& stored = cell(symbol.id);
  stored += coefficient;
  if (nearZero(stored)) {
    // Set to exactly zero, so coefficientFor, remove and substitute treat the cell as absent.
    stored = 0;
    lowering_.erase(symbol.id);
  } else if (symbol.restricted() && stored < 0) {
    // A restricted symbol with a negative coefficient is listed as lowering; any other sign or
    // type removes it from the list.
    lowering_.emplace(symbol.id, symbol.type);
  } else {
    lowering_.erase(symbol.id);
  }
}

void ObjectiveRow::insert(const Row& other, double coefficient) {
  // Only the cells are added. The other row's constant is not used.
  for (const Cell& cell : other.cells()) insert(cell.symbol, cell.coefficient * coefficient);
}

void ObjectiveRow::remove(Symbol symbol) {
  // A zero coefficient means absent, so cell() is never reached for an id that has no block.
  if (coefficientFor(symbol) == 0) return;
  cell(symbol.id) = 0;
  lowering_.erase(symbol.id);
}

bool ObjectiveRow::substitute(Symbol symbol, const Row& row) {
  const double coefficient = coefficientFor(symbol);
  if (coefficient == 0) return false;
  cell(symbol.id) = 0;
  lowering_.erase(symbol.id);
  insert(row, coefficient);
  return true;
}

}  // namespace pellora::platform::solver
