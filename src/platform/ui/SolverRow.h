#pragma once
// The constraint solver's storage: a row of the simplex tableau (a constant plus the coefficients of
// the symbols it names, only those, kept sorted by symbol id), the column index, a level's objective
// and the tables the solver keeps by key and by symbol id.
// Internal to the constraint solver.
#include <absl/container/flat_hash_map.h>
#include <absl/container/flat_hash_set.h>
#include <absl/container/inlined_vector.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace pellora::platform::solver {

enum class SymbolType : std::uint8_t { invalid, external, slack, error, dummy };

struct Symbol {
  std::uint32_t id = 0;
  SymbolType type = SymbolType::invalid;

  bool valid() const { return type != SymbolType::invalid; }
  // Slack and error symbols may never go below zero; external and dummy ones carry no sign.
  bool restricted() const { return type == SymbolType::slack || type == SymbolType::error; }
};

struct Cell {
  Symbol symbol;
  double coefficient;
};

inline bool nearZero(double value) { return std::fabs(value) < 1e-8; }

// Receives the symbols that enter or leave a row, so the solver can keep its column index.
struct RowChanges {
  virtual void added(Symbol) {}
  virtual void removed(Symbol) {}
  virtual ~RowChanges() = default;
};

class Row {
 public:
  // Most rows name a handful of symbols: those are kept inline, with no allocation of their own.
  using Cells = absl::InlinedVector<Cell, 4>;

  explicit Row(double constant = 0) : constant_(constant) {}

  double constant() const { return constant_; }
  const Cells& cells() const { return cells_; }
  double coefficientFor(Symbol symbol) const;
  double add(double value) { return constant_ += value; }
  void reserve(std::size_t cells) { cells_.reserve(cells); }

  // Adds coefficient × symbol; a coefficient that cancels out drops the cell.
  void insert(Symbol symbol, double coefficient, RowChanges& changes);
  // Adds coefficient × other, constant included.
  void insert(const Row& other, double coefficient, RowChanges& changes);
  void remove(Symbol symbol, RowChanges& changes);
  void reverseSign();
  // Reads "row = 0" as "symbol = ...": the symbol leaves the cells and the rest is scaled.
  void solveFor(Symbol symbol, RowChanges& changes);
  // Reads "lhs = row" as "rhs = ...".
  void solveFor(Symbol lhs, Symbol rhs, RowChanges& changes);
  // Replaces symbol by the expression in row; false when the symbol was not here.
  bool substitute(Symbol symbol, const Row& row, RowChanges& changes);

 private:
  Cells::iterator find(Symbol symbol);
  double constant_;
  Cells cells_;
};

// Keys made in order (variables counted up view by view, constraints allocated one after another,
// symbol ids handed out as constraints come)
// hash to neighbouring slots, so a form's keys, added and read in the order they were made, walk
// the table instead of missing the cache at every step. The low bits vary from key to key, so
// neighbours are still told apart by their control bytes.
struct OrderedKeyHash {
  std::size_t operator()(std::uint64_t key) const { return spread(key); }
  std::size_t operator()(const void* key) const { return spread(reinterpret_cast<std::uintptr_t>(key) >> 4); }
  static std::size_t spread(std::uint64_t key) { return static_cast<std::size_t>((key << 7) | (key & 0x7f)); }
};

// The basic rows (by symbol id) whose rows name one symbol. Most symbols are in a row or two and
// keep them inline; a few (a width a whole form shares) are in thousands and keep a hashed set.
// Walked in no fixed order: whatever reads a column picks by id where a choice is to be made.
class Column {
 public:
  Column() = default;
  Column(Column&& other) noexcept;
  Column& operator=(Column&& other) noexcept;

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  void insert(std::uint32_t id);
  void erase(std::uint32_t id);
  template <class Visit>
  void forEach(Visit&& visit) const {
    if (large_ != nullptr) {
      for (const std::uint32_t id : *large_) visit(id);
    } else {
      for (std::uint32_t i = 0; i < size_; ++i) visit(inline_[i]);
    }
  }

 private:
  static constexpr std::uint32_t inlineCapacity = 3;
  std::uint32_t size_ = 0;
  std::uint32_t inline_[inlineCapacity] = {};
  std::unique_ptr<absl::flat_hash_set<std::uint32_t, OrderedKeyHash>> large_;
};

// Records of one kind made and dropped one at a time: kept in blocks well under the allocator's
// mmap threshold, handed out in address order and reused once dropped, so a form's records sit
// together in the order they were made and cost no call to the allocator each.
template <class V>
class RecordPool {
 public:
  RecordPool() = default;
  RecordPool(const RecordPool&) = delete;
  RecordPool& operator=(const RecordPool&) = delete;

  template <class... Args>
  V* make(Args&&... args) {
    if (free_ == nullptr) grow();
    Slot* slot = free_;
    free_ = slot->next;
    return new (slot->storage) V(std::forward<Args>(args)...);
  }
  void release(V* value) {
    value->~V();
    Slot* slot = reinterpret_cast<Slot*>(value);
    slot->next = free_;
    free_ = slot;
  }

 private:
  union Slot {
    Slot* next;
    alignas(V) unsigned char storage[sizeof(V)];
  };
  static constexpr std::size_t blockRecords = 16384 / sizeof(Slot) > 0 ? 16384 / sizeof(Slot) : 1;

  void grow() {
    blocks_.push_back(std::unique_ptr<Slot[]>(new Slot[blockRecords]));
    Slot* block = blocks_.back().get();
    for (std::size_t i = 0; i + 1 < blockRecords; ++i) block[i].next = &block[i + 1];
    block[blockRecords - 1].next = free_;
    free_ = block;
  }

  std::vector<std::unique_ptr<Slot[]>> blocks_;
  Slot* free_ = nullptr;
};

// A map whose values stay where they are: pointers to them hold while it grows, and growing moves
// keys and addresses alone, never reading the values.
template <class K, class V>
class StableMap {
 public:
  StableMap() = default;
  StableMap(const StableMap&) = delete;
  StableMap& operator=(const StableMap&) = delete;
  ~StableMap() {
    for (const auto& [key, value] : map_) pool_.release(value);
  }

  std::size_t size() const { return map_.size(); }
  bool contains(const K& key) const { return map_.contains(key); }
  V* find(const K& key) const {
    const auto it = map_.find(key);
    return it == map_.end() ? nullptr : it->second;
  }
  V& at(const K& key) const { return *map_.at(key); }
  V& operator[](const K& key) {
    V*& value = map_[key];
    if (value == nullptr) value = pool_.make();
    return *value;
  }
  V& insert(const K& key, V&& value) {
    V*& stored = map_[key];
    if (stored != nullptr) pool_.release(stored);
    stored = pool_.make(std::move(value));
    return *stored;
  }
  // The value, moved out, and its key gone.
  V take(const K& key) {
    const auto it = map_.find(key);
    V value = std::move(*it->second);
    pool_.release(it->second);
    map_.erase(it);
    return value;
  }
  void erase(const K& key) {
    const auto it = map_.find(key);
    if (it == map_.end()) return;
    pool_.release(it->second);
    map_.erase(it);
  }

 private:
  RecordPool<V> pool_;
  absl::flat_hash_map<K, V*, OrderedKeyHash> map_;
};

// Records by an id counted up from 1, in blocks of neighbouring ids found through a table of
// blocks: the four variables of one layout item share a block, so their records sit together and
// reading an item's variables looks one block up, and the table of blocks is small enough to stay
// in cache where a table of every id would not. A block goes when its last record does. Records
// stay where they are while they exist.
template <class V>
class IdBlockMap {
 public:
  IdBlockMap() = default;
  IdBlockMap(const IdBlockMap&) = delete;
  IdBlockMap& operator=(const IdBlockMap&) = delete;

  bool contains(std::uint64_t id) const { return find(id) != nullptr; }
  V* find(std::uint64_t id) const {
    Block* block = blockFor(blockOf(id));
    return block != nullptr && block->has(slotOf(id)) ? &block->records[slotOf(id)] : nullptr;
  }
  V& at(std::uint64_t id) const { return *find(id); }
  // The record, made (default) when there is none.
  V& operator[](std::uint64_t id) {
    Block* block = blockFor(blockOf(id));
    if (block == nullptr) {
      block = (blocks_[blockOf(id)] = std::make_unique<Block>()).get();
      lastIndex_ = blockOf(id);
      last_ = block;
    }
    block->present |= static_cast<std::uint16_t>(1u << slotOf(id));
    return block->records[slotOf(id)];
  }
  void erase(std::uint64_t id) {
    Block* found = blockFor(blockOf(id));
    if (found == nullptr || !found->has(slotOf(id))) return;
    Block& block = *found;
    block.present &= static_cast<std::uint16_t>(~(1u << slotOf(id)));
    if (block.present == 0) {
      last_ = nullptr;
      blocks_.erase(blockOf(id));
      return;
    }
    V& record = block.records[slotOf(id)];
    std::destroy_at(&record);
    std::construct_at(&record);
  }

 private:
  static constexpr unsigned blockSize = 16;
  struct Block {
    bool has(unsigned slot) const { return (present >> slot) & 1u; }
    std::uint16_t present = 0;
    V records[blockSize];
  };
  static std::uint64_t blockOf(std::uint64_t id) { return (id - 1) / blockSize; }
  static unsigned slotOf(std::uint64_t id) { return static_cast<unsigned>((id - 1) % blockSize); }
  // Lookups come in runs within one block (an item's variables, a record read then changed): the
  // last block found is kept at hand.
  Block* blockFor(std::uint64_t index) const {
    if (last_ != nullptr && lastIndex_ == index) return last_;
    const auto it = blocks_.find(index);
    if (it == blocks_.end()) return nullptr;
    lastIndex_ = index;
    last_ = it->second.get();
    return last_;
  }

  absl::flat_hash_map<std::uint64_t, std::unique_ptr<Block>, OrderedKeyHash> blocks_;
  mutable std::uint64_t lastIndex_ = 0;
  mutable Block* last_ = nullptr;
};

// Per-symbol storage by id, in blocks: growing adds a block and moves nothing already stored.
template <class T>
class SymbolTable {
 public:
  std::size_t size() const { return blocks_.size() * blockSize; }
  void ensure(std::size_t id) {
    while (size() <= id) blocks_.push_back(std::make_unique<T[]>(blockSize));
  }
  T& operator[](std::size_t id) { return blocks_[id / blockSize][id % blockSize]; }
  const T& operator[](std::size_t id) const { return blocks_[id / blockSize][id % blockSize]; }

 private:
  static constexpr std::size_t blockSize = 1024;
  std::vector<std::unique_ptr<T[]>> blocks_;
};

// One priority level's weight: the sum of its error symbols in terms of the parametric symbols. It
// names every error symbol of its level that is not basic, so it grows with the layout, while each
// change touches a few of its cells. Symbol ids are small and reused, so cells are kept by id in
// blocks made as ids reach them: a change costs what the changing row holds, one indexed access a
// cell, and the row never rehashes as it grows. A cell that cancels out is zero, as an absent one.
// It also keeps, in id order, the restricted symbols whose coefficient is negative (entering one
// lowers the level).
class ObjectiveRow {
 public:
  double coefficientFor(Symbol symbol) const {
    const std::size_t block = symbol.id / blockSize;
    return block < blocks_.size() && blocks_[block] != nullptr ? blocks_[block][symbol.id % blockSize] : 0.0;
  }
  const std::map<std::uint32_t, SymbolType>& lowering() const { return lowering_; }

  void insert(Symbol symbol, double coefficient);
  void insert(const Row& other, double coefficient);
  void remove(Symbol symbol);
  // Replaces symbol by the expression in row; false when the symbol was not here.
  bool substitute(Symbol symbol, const Row& row);

 private:
  static constexpr std::size_t blockSize = 1024;
  double& cell(std::uint32_t id);

  std::vector<std::unique_ptr<double[]>> blocks_;
  std::map<std::uint32_t, SymbolType> lowering_;
};

}  // namespace pellora::platform::solver
