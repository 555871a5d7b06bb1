#pragma once
// The one in-memory store of every metadata value, per absolute file path, source and key.
// Readers store from their own threads, views and the file-list engine look up from theirs.
// A lookup made after a store call has returned, from any thread, sees that store: the paths
// are spread over shards, each under a reader-writer lock that a store holds only for the
// moment it takes to set one value.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "catalogue/HashedText.h"
#include "catalogue/MetadataSource.h"
#include "catalogue/PathMetadataContainer.h"
#include "catalogue/StoredKey.h"
#include "catalogue/StringPool.h"
#include "catalogue/WrappedMetaDataValue.h"
#include "platform/core/Date.h"
#include "platform/core/FunctionRef.h"

namespace pellora {

class MetadataStorage {
 public:
  // The process-wide store, made on first use.
  static MetadataStorage& shared();

  MetadataStorage() = default;
  MetadataStorage(const MetadataStorage&) = delete;
  MetadataStorage& operator=(const MetadataStorage&) = delete;

  // Stores: a later store for the same path, source, key and value type replaces the earlier.
  void storeString(std::string_view fullPath, MetadataSource source, std::string_view key, std::string_view string);
  void storeBoolValue(std::string_view fullPath, MetadataSource source, std::string_view key, bool boolValue);
  void storeDate(std::string_view fullPath, MetadataSource source, std::string_view key, platform::Date date);
  void storeValue(std::string_view fullPath, MetadataSource source, std::string_view key, std::int64_t value);

  // The path's generation: it moves on whenever removeAllValues forgets the path's values. A read
  // takes it before it starts and stores through the calls below, so that a read started before
  // the values were forgotten stores nothing afterwards.
  std::uint64_t generation(std::string_view fullPath) const;
  // The stores above, made only while the path is still at `generation`; true when stored.
  bool storeStringIfCurrent(std::uint64_t generation, std::string_view fullPath, MetadataSource source,
                            std::string_view key, std::string_view string);
  bool storeBoolValueIfCurrent(std::uint64_t generation, std::string_view fullPath, MetadataSource source,
                               std::string_view key, bool boolValue);
  bool storeValueIfCurrent(std::uint64_t generation, std::string_view fullPath, MetadataSource source,
                           std::string_view key, std::int64_t value);
  bool storeDateIfCurrent(std::uint64_t generation, std::string_view fullPath, MetadataSource source,
                          std::string_view key, platform::Date date);

  // Lookups; each answers its "nothing stored" value when path, key or source is missing.
  std::optional<std::string> getStringValue(std::string_view fullPath, std::string_view key,
                                            MetadataSource source) const;
  bool boolValueExistsAndIsTrue(std::string_view fullPath, std::string_view key, MetadataSource source) const;
  // The string, else the boolean, else the date, else the integer stored; None without any.
  WrappedMetaDataValue getWrappedValue(std::string_view fullPath, std::string_view key, MetadataSource source) const;
  // getWrappedValue's answer once the path's source has been read (its "retrieved" flag is true),
  // nothing before; in one lookup. Callers that look up one key for many paths pass it hashed once.
  std::optional<WrappedMetaDataValue> getWrappedValueIfRetrieved(std::string_view fullPath, const HashedText& key,
                                                                 MetadataSource source) const;
  // The same for many paths, answers[i] for fullPaths[i]. Each shard's lock is taken once for all
  // of its paths rather than once per path, so that the lookups of a long list follow one another
  // without a lock operation between them.
  std::vector<std::optional<WrappedMetaDataValue>> getWrappedValuesIfRetrieved(
      std::span<const std::string_view> fullPaths, const HashedText& key, MetadataSource source) const;
  // A row: values[i] = getWrappedValue(fullPath, keys[i]) (None for a key without a value), all in
  // one lookup. A text is copied into the string already at values[i], so a row read again and again
  // into the same values allocates nothing. When one of `retrievedSources` has not been read for the
  // path ("retrieved" is not true), answers false and leaves `values` alone.
  bool getWrappedValues(std::string_view fullPath, std::span<const std::optional<StoredKey>> keys,
                        std::span<const MetadataSource> retrievedSources, std::span<WrappedMetaDataValue> values) const;
  // For the paths the store has, calls visit(i, strings) with strings[k] the string of keys[k] for
  // fullPaths[i], none where it has none; in no set order, nothing for a path it lacks. A long list
  // costs a fraction of as many single look-ups: the paths are taken shard by shard, each shard's
  // lock once, and each step asks ahead for the memory of the next, so that the waits on memory
  // overlap. `visit` runs under a shard's lock: it must not store.
  using StringsVisitor = platform::FunctionRef<void(std::size_t, std::span<const std::optional<std::string_view>>)>;
  void visitStrings(std::span<const std::string_view> fullPaths, std::span<const StoredKey> keys,
                    StringsVisitor visit) const;
  // Seconds since the reference date (2001-01-01 UTC); the distant past's when missing.
  double getTimeIntervalValue(std::string_view fullPath, std::string_view key, MetadataSource source) const;
  // -1 when missing.
  std::int64_t getObjCIntegerValue(std::string_view fullPath, std::string_view key, MetadataSource source) const;
  // The string of the first source along preferredSourceOrder that has one.
  std::optional<std::string> getPreferredStringValue(std::string_view fullPath, std::string_view key) const;
  // The key's string under the source, for every path that has one (repeats kept, no set order).
  std::vector<std::string> getAllCurrentStringValues(std::string_view key, MetadataSource source) const;
  // The same, each with the same path's string of `companion` under the source, when it has one.
  std::vector<std::pair<std::string, std::optional<std::string>>> getAllCurrentStringValues(
      std::string_view key, std::string_view companion, MetadataSource source) const;
  // The path's keys that have a string under the source (no set order).
  std::vector<std::string> getKeysForAllAvailableStringValues(std::string_view fullPath,
                                                              MetadataSource source) const;

  // Forgets every value of every path (moving every generation on) and sets itemCounter to 0; the
  // string pool is kept.
  void clear();
  // Forgets every value of one path and moves its generation on, then empties the string pool.
  void removeAllValues(std::string_view fullPath);

  // The removals so far (removeAllValues and clear() calls), numbered from 1, with the paths of
  // the latest ones: whoever keeps what many paths hold learns which of them changed since.
  std::uint64_t removalCount() const;
  struct Removals {
    std::uint64_t upTo = 0;  // the number of the last removal
    // The paths forgotten after removal `since` up to it, oldest first; none when a clear() came
    // since or the journal no longer reaches back that far (then any path may have changed).
    std::optional<std::vector<std::string>> paths;
  };
  Removals removalsSince(std::uint64_t since) const;
  // How many of the latest removals the journal keeps.
  static constexpr std::size_t journalLength = std::size_t{1} << 16;

  // Store calls since start or the last clear(); for progress display only.
  std::int64_t itemCounter() const { return itemCounter_.load(std::memory_order_relaxed); }

  StringPool& stringPool() { return stringPool_; }

  // The sources getPreferredStringValue walks, first preferred first.
  static const std::array<MetadataSource, 29> preferredSourceOrder;

 private:
  // A path's hash alone: looked up by it, the table answers the first path of that hash without
  // reading the path's text, which can then be asked for ahead of comparing it.
  struct PathHash {
    std::size_t hash;
  };
  struct PathKeyHash {
    using is_transparent = void;
    std::size_t operator()(const HashedText& path) const { return path.hash; }
    std::size_t operator()(PathHash path) const { return path.hash; }
  };
  struct PathKeyEqual {
    using is_transparent = void;
    bool operator()(const HashedText& a, const HashedText& b) const { return a == b; }
    bool operator()(const HashedText& a, PathHash b) const { return a.hash == b.hash; }
    bool operator()(PathHash a, const HashedText& b) const { return a.hash == b.hash; }
  };
  using Containers = absl::flat_hash_map<HashedText, PathMetadataContainer, PathKeyHash, PathKeyEqual>;
  struct alignas(64) Shard {
    mutable std::shared_mutex lock;
    Containers containers;  // keys view their container's pooled path
    // The generation of each path whose values have been forgotten at least once (others are at 0).
    absl::flat_hash_map<std::string, std::uint64_t> generations;
    std::uint64_t clears = 0;  // every path's generation moves on with clear() too
  };
  static constexpr std::size_t shardCount = 64;

  static std::size_t shardIndex(const HashedText& path) { return (path.hash >> 58) % shardCount; }
  Shard& shardFor(const HashedText& path) const { return shards_[shardIndex(path)]; }
  // Stores unless `generation` is given and the path has moved past it; true when stored.
  bool store(std::string_view fullPath, MetadataSource source, PathMetadataContainer::ValueType type,
             PathMetadataContainer::Value value, std::optional<std::uint64_t> generation = std::nullopt);
  static std::uint64_t generationIn(const Shard& shard, std::string_view fullPath);
  // Positions in a list of paths grouped by shard, so that each shard's lock is taken once for all
  // of its paths.
  struct PathsByShard {
    std::array<std::size_t, shardCount + 1> starts{};
    std::vector<std::size_t> order;
    std::span<const std::size_t> of(std::size_t shard) const {
      return std::span(order).subspan(starts[shard], starts[shard + 1] - starts[shard]);
    }
  };
  static PathsByShard groupedByShard(std::span<const HashedText> pathKeys);
  // Adds a removal to the journal: a path's, or with none a clear().
  void journalRemoval(std::optional<std::string_view> fullPath);
  // visitStrings' work lists, kept from one run of paths to the next.
  struct ReadScratch {
    std::vector<const Containers::value_type*> containers;
    std::vector<const PathMetadataContainer::Value*> values;
    std::vector<std::optional<std::string_view>> strings;
  };
  // visitStrings for a few paths of one shard (`positions` into pathKeys), under its lock.
  static void visitRun(const Containers& table, std::span<const std::size_t> positions,
                       std::span<const HashedText> pathKeys, std::span<const StoredKey> keys, StringsVisitor visit,
                       ReadScratch& scratch);

  // Runs `read` on the path's container under a shared lock; `missing` when there is none.
  template <class Read, class Result>
  Result readContainer(std::string_view fullPath, Result missing, Read&& read) const;

  mutable std::array<Shard, shardCount> shards_;
  StringPool stringPool_;
  std::atomic<std::int64_t> itemCounter_{0};
  // The removal journal: the paths of removals journalStart_ + 1 to removals_, and the number of
  // the last clear().
  mutable std::mutex journalLock_;
  std::deque<std::string> journal_;
  std::uint64_t removals_ = 0;
  std::uint64_t journalStart_ = 0;
  std::uint64_t lastClear_ = 0;
};

}  // namespace pellora
