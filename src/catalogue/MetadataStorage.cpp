/*
 * Keeps metadata values per file path in a fixed number of shards; each shard is a hash table of
 * path containers guarded by its own reader-writer lock. Keys, texts and paths are interned in a
 * shared string pool. Every write goes through store(), which can refuse a write whose generation,
 * read earlier with generation(), no longer matches because the path was removed or its shard
 * cleared. Readers look up one container under a shared lock through readContainer, or group many
 * paths by shard so that each shard's lock is taken once per call. Removals and clears are also
 * numbered in a bounded journal, which removalsSince() replays to callers that kept a count.
 */
#include "catalogue/MetadataStorage.h"

#include <algorithm>
#include <mutex>
#include <numeric>
#include <utility>

#include "platform/core/ActivitySignal.h"

namespace pellora {
namespace {
using Value = PathMetadataContainer::Value;
using ValueType = PathMetadataContainer::ValueType;
// This is what getTimeIntervalValue answers when the path, the key or a date value is missing.
constexpr double distantPastTimeInterval = platform::Date::distantPast().timeIntervalSinceReferenceDate;

// The value of (key, source) of the first type that has one, wrapped; None without any.
WrappedMetaDataValue wrappedValue(const PathMetadataContainer& container, const HashedText& key,
                                  MetadataSource source) {
  // `type` is set only when findAnyType finds a value; it is read only after the null check below.
  ValueType type{};
  const Value* value = container.findAnyType(key, source, &type);
  if (!value) return WrappedMetaDataValue();
  switch (type) {
    case ValueType::string: return WrappedMetaDataValue(WrappedMetaDataValue::StringValue{value->text.str()});
    case ValueType::boolean: return WrappedMetaDataValue(WrappedMetaDataValue::BoolValue{value->asBool()});
    case ValueType::date: return WrappedMetaDataValue(WrappedMetaDataValue::DateValue{value->asDate()});
    case ValueType::integer: return WrappedMetaDataValue(WrappedMetaDataValue::NSInteger{value->number});
  }
  // Reached only when `type` holds none of the listed ValueTypes.
  return WrappedMetaDataValue();
}

// A missing value and a stored false both count as not true.
bool isTrue(const Value* value) { return value && value->asBool(); }

// Sets `target` to the value of the type given, reusing the string `target` holds for a text.
void assignWrapped(WrappedMetaDataValue& target, const Value* value, ValueType type) {
  // A missing value replaces whatever the slot held with None, so none of the slot's earlier
  // content survives.
  if (!value) {
    target = WrappedMetaDataValue::None{};
    return;
  }
  switch (type) {
    case ValueType::string:
      if (auto* text = target.get<WrappedMetaDataValue::StringValue>()) {
        // assign copies into the existing string, which avoids a new allocation when its capacity
        // is large enough.
        text->value.assign(value->text.view());
      } else {
        target = WrappedMetaDataValue::StringValue{value->text.str()};
      }
      return;
    case ValueType::boolean: target = WrappedMetaDataValue::BoolValue{value->asBool()}; return;
    case ValueType::date: target = WrappedMetaDataValue::DateValue{value->asDate()}; return;
    case ValueType::integer: target = WrappedMetaDataValue::NSInteger{value->number}; return;
  }
}

std::optional<WrappedMetaDataValue> wrappedValueIfRetrieved(const PathMetadataContainer& container,
                                                            const HashedText& key, MetadataSource source) {
  static const HashedText retrieved("retrieved");
  // nullopt means this source was not marked as read for the path. A source that was read but
  // lacks the key gives a wrapped None instead, so callers can tell "not yet read" from "read,
  // absent".
  if (!isTrue(container.find(retrieved, source, ValueType::boolean))) return std::nullopt;
  return wrappedValue(container, key, source);
}
}  // namespace

// getPreferredStringValue tries the sources in this order, composite first and imageIO last.
// noSource, basicInformation, avKit and exifToolRun are never consulted, which leaves 29 of the 33
// sources.
const std::array<MetadataSource, 29> MetadataStorage::preferredSourceOrder = {
    MetadataSource::composite, MetadataSource::exifTool, MetadataSource::exif,
    MetadataSource::iptc, MetadataSource::jfif, MetadataSource::jpeg,
    MetadataSource::jpeg2000, MetadataSource::png, MetadataSource::raf,
    MetadataSource::panasonicRaw, MetadataSource::dng, MetadataSource::riff,
    MetadataSource::xmp, MetadataSource::quickTime, MetadataSource::h264,
    MetadataSource::mpeg, MetadataSource::matroska, MetadataSource::makerNotes,
    MetadataSource::pdf, MetadataSource::id3, MetadataSource::aiff,
    MetadataSource::vorbis, MetadataSource::flac, MetadataSource::ogg,
    MetadataSource::gif, MetadataSource::photoshop, MetadataSource::otherExifToolGroup,
    MetadataSource::spotlight, MetadataSource::imageIO,
};

MetadataStorage& MetadataStorage::shared() {
  static auto* storage = new MetadataStorage();  // kept to the end: reads may run during exit
  return *storage;
}

// The key is interned first, then a string value (braced initialisation runs left to right), then
// (in store) the path.
void MetadataStorage::storeString(std::string_view fullPath, MetadataSource source, std::string_view key,
                                  std::string_view string) {
  store(fullPath, source, ValueType::string, Value{stringPool_.intern(key), stringPool_.intern(string), 0});
}

void MetadataStorage::storeBoolValue(std::string_view fullPath, MetadataSource source, std::string_view key,
                                     bool boolValue) {
  // A bool lives in the number field as 1 or 0, with an empty text; asBool reads it back.
  store(fullPath, source, ValueType::boolean, Value{stringPool_.intern(key), {}, boolValue ? 1 : 0});
}

void MetadataStorage::storeDate(std::string_view fullPath, MetadataSource source, std::string_view key,
                                platform::Date date) {
  // A date is kept as the number dateToNumber gives and is read back with asDate.
  store(fullPath, source, ValueType::date,
        Value{stringPool_.intern(key), {}, PathMetadataContainer::dateToNumber(date)});
}

void MetadataStorage::storeValue(std::string_view fullPath, MetadataSource source, std::string_view key,
                                 std::int64_t value) {
  store(fullPath, source, ValueType::integer, Value{stringPool_.intern(key), {}, value});
}

// A path that was never removed has a generation equal to its shard's clear count.
std::uint64_t MetadataStorage::generation(std::string_view fullPath) const {
  const HashedText pathKey(fullPath);
  const Shard& shard = shardFor(pathKey);
  std::shared_lock guard(shard.lock);
  return generationIn(shard, fullPath);
}

std::uint64_t MetadataStorage::generationIn(const Shard& shard, std::string_view fullPath) {
  // This is a heterogeneous lookup: the generation table is keyed by std::string but is searched
  // with a view, without building a string.
  const auto found = shard.generations.find(absl::string_view(fullPath.data(), fullPath.size()));
  // Both terms only grow: clear bumps the shard's count and removeAllValues bumps the path's
  // count. So a sum, once passed, never returns. For example, with 2 clears and one removal the
  // generation is 3; a writer that read 3 is refused once another removal or clear makes it 4.
  return shard.clears + (found == shard.generations.end() ? 0 : found->second);
}

// Stores only if the path's generation still equals the one read before the value was worked out,
// and answers whether it stored.
bool MetadataStorage::storeStringIfCurrent(std::uint64_t generation, std::string_view fullPath,
                                           MetadataSource source, std::string_view key, std::string_view string) {
  return store(fullPath, source, ValueType::string, Value{stringPool_.intern(key), stringPool_.intern(string), 0},
               generation);
}

bool MetadataStorage::storeBoolValueIfCurrent(std::uint64_t generation, std::string_view fullPath,
                                              MetadataSource source, std::string_view key, bool boolValue) {
  return store(fullPath, source, ValueType::boolean, Value{stringPool_.intern(key), {}, boolValue ? 1 : 0},
               generation);
}

bool MetadataStorage::storeValueIfCurrent(std::uint64_t generation, std::string_view fullPath,
                                          MetadataSource source, std::string_view key, std::int64_t value) {
  return store(fullPath, source, ValueType::integer, Value{stringPool_.intern(key), {}, value}, generation);
}

bool MetadataStorage::storeDateIfCurrent(std::uint64_t generation, std::string_view fullPath,
                                         MetadataSource source, std::string_view key, platform::Date date) {
  return store(fullPath, source, ValueType::date,
               Value{stringPool_.intern(key), {}, PathMetadataContainer::dateToNumber(date)}, generation);
}

bool MetadataStorage::store(std::string_view fullPath, MetadataSource source, ValueType type, Value value,
                            std::optional<std::uint64_t> generation) {
  // Interned before the lock is taken, so the pool's work does not hold the shard. The same
  // interned text then keys the table.
  InternedString path = stringPool_.intern(fullPath);
  const HashedText pathKey(path.view());
  Shard& shard = shardFor(pathKey);
  {
    std::unique_lock guard(shard.lock);
    // The check runs under the exclusive lock, so no removal or clear can come between the check
    // and the write.
    if (generation && generationIn(shard, fullPath) != *generation) return false;
    auto found = shard.containers.find(pathKey);
    if (found == shard.containers.end()) {
      // The table's key views the text that the container keeps alive.
      found = shard.containers.emplace(pathKey, PathMetadataContainer(std::move(path))).first;
    }
    found->second.set(source, type, std::move(value));
  }
  // Counts each accepted store call, not distinct values; a refused store leaves the count alone,
  // and clear resets it.
  itemCounter_.fetch_add(1, std::memory_order_relaxed);
  platform::ActivitySignal::raise();  // the count shows in the status line
  return true;
}

template <class Read, class Result>
Result MetadataStorage::readContainer(std::string_view fullPath, Result missing, Read&& read) const {
  // Answers `missing` without calling `read` when the path has no container. `read` runs while the
  // shard's shared lock is held.
  const HashedText pathKey(fullPath);
  Shard& shard = shardFor(pathKey);
  std::shared_lock guard(shard.lock);
  const auto found = shard.containers.find(pathKey);
  if (found == shard.containers.end()) return missing;
  return read(found->second);
}

std::optional<std::string> MetadataStorage::getStringValue(std::string_view fullPath, std::string_view key,
                                                           MetadataSource source) const {
  return readContainer(fullPath, std::optional<std::string>(), [&](const PathMetadataContainer& container) {
    // Only a string-typed value counts: a bool, date or integer under the same key gives nullopt.
    const Value* value = container.find(key, source, ValueType::string);
    return value ? std::optional<std::string>(value->text.str()) : std::nullopt;
  });
}

bool MetadataStorage::boolValueExistsAndIsTrue(std::string_view fullPath, std::string_view key,
                                               MetadataSource source) const {
  return readContainer(fullPath, false, [&](const PathMetadataContainer& container) {
    return isTrue(container.find(key, source, ValueType::boolean));
  });
}

WrappedMetaDataValue MetadataStorage::getWrappedValue(std::string_view fullPath, std::string_view key,
                                                      MetadataSource source) const {
  return readContainer(fullPath, WrappedMetaDataValue(), [&](const PathMetadataContainer& container) {
    // Gives whichever type is stored under the key, and None when the path or the value is
    // missing.
    return wrappedValue(container, HashedText(key), source);
  });
}

std::optional<WrappedMetaDataValue> MetadataStorage::getWrappedValueIfRetrieved(std::string_view fullPath,
                                                                                const HashedText& key,
                                                                                MetadataSource source) const {
  return readContainer(fullPath, std::optional<WrappedMetaDataValue>(), [&](const PathMetadataContainer& container) {
    return wrappedValueIfRetrieved(container, key, source);
  });
}

// A counting sort by shard.
MetadataStorage::PathsByShard MetadataStorage::groupedByShard(std::span<const HashedText> pathKeys) {
  PathsByShard grouped;
  // Each count goes one slot up, so the running sum below turns starts[s] into the first position
  // of shard s.
  for (const HashedText& pathKey : pathKeys) ++grouped.starts[shardIndex(pathKey) + 1];
  std::partial_sum(grouped.starts.begin(), grouped.starts.end(), grouped.starts.begin());
  grouped.order.resize(pathKeys.size());
  std::array<std::size_t, shardCount> next{};
  std::copy_n(grouped.starts.begin(), shardCount, next.begin());
  // For example, paths 0, 1 and 2 in shards 2, 0 and 2 give counts whose running sum starts 0, 1,
  // 1, 3. The paths are placed as order = 1, 0, 2, which keeps the input order within each shard.
  for (std::size_t i = 0; i < pathKeys.size(); ++i) grouped.order[next[shardIndex(pathKeys[i])]++] = i;
  return grouped;
}

std::vector<std::optional<WrappedMetaDataValue>> MetadataStorage::getWrappedValuesIfRetrieved(
    std::span<const std::string_view> fullPaths, const HashedText& key, MetadataSource source) const {
  // Each view is converted to a HashedText, so every path is hashed once, both for grouping and
  // for the lookups.
  const std::vector<HashedText> pathKeys(fullPaths.begin(), fullPaths.end());
  const PathsByShard grouped = groupedByShard(pathKeys);
  // Answers for paths without a container stay nullopt, just like answers for paths whose source
  // is not marked read.
  std::vector<std::optional<WrappedMetaDataValue>> answers(pathKeys.size());
  for (std::size_t shard = 0; shard < shardCount; ++shard) {
    const auto positions = grouped.of(shard);
    if (positions.empty()) continue;
    // Each shard's lock is taken once for all of its paths; the positions put every answer back in
    // the caller's order.
    std::shared_lock guard(shards_[shard].lock);
    const Containers& containers = shards_[shard].containers;
    for (const std::size_t i : positions) {
      const auto found = containers.find(pathKeys[i]);
      if (found != containers.end()) answers[i] = wrappedValueIfRetrieved(found->second, key, source);
    }
  }
  return answers;
}

// Answers false, leaving `values` untouched, when the path has no container or any source in
// `retrievedSources` is not marked read. Otherwise it fills one value per key, None for an empty
// key or a missing value. With no retrievedSources and no container it answers true with every
// value None.
bool MetadataStorage::getWrappedValues(std::string_view fullPath, std::span<const std::optional<StoredKey>> keys,
                                       std::span<const MetadataSource> retrievedSources,
                                       std::span<WrappedMetaDataValue> values) const {
  static const HashedText retrieved("retrieved");
  const HashedText pathKey(fullPath);
  const Shard& shard = shardFor(pathKey);
  std::shared_lock guard(shard.lock);
  const auto found = shard.containers.find(pathKey);
  const PathMetadataContainer* container = found == shard.containers.end() ? nullptr : &found->second;
  for (const MetadataSource source : retrievedSources) {
    if (!container || !isTrue(container->find(retrieved, source, ValueType::boolean))) return false;
  }
  // Only the shorter of `keys` and `values` is filled.
  for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) {
    ValueType type{};
    // `type` is set only when a value is found; otherwise assignWrapped never reads it.
    const Value* value = container && keys[i] ? container->findAnyType(keys[i]->key, keys[i]->source, &type) : nullptr;
    assignWrapped(values[i], value, type);
  }
  return true;
}

// Calls `visit` with a path's position in `fullPaths` and one optional text per key, but only for
// paths that have a container. Paths are visited shard by shard, not in input order. The texts
// view the store's memory and the same scratch is refilled for every path, so they hold only
// during the call.
void MetadataStorage::visitStrings(std::span<const std::string_view> fullPaths, std::span<const StoredKey> keys,
                                   StringsVisitor visit) const {
  // The paths hashed, each text asked for a few paths ahead.
  constexpr std::size_t ahead = 8;
  std::vector<HashedText> pathKeys;
  pathKeys.reserve(fullPaths.size());
  for (std::size_t i = 0; i < fullPaths.size(); ++i) {
    // Asks for a path's text eight paths before that path is hashed.
    if (i + ahead < fullPaths.size()) __builtin_prefetch(fullPaths[i + ahead].data());
    pathKeys.emplace_back(fullPaths[i]);
  }
  const PathsByShard grouped = groupedByShard(pathKeys);

  ReadScratch scratch;
  // One slot per key, refilled for each path that is visited.
  scratch.strings.resize(keys.size());
  constexpr std::size_t run = 16;  // about as many misses as a core keeps in flight
  for (std::size_t shard = 0; shard < shardCount; ++shard) {
    const auto positions = grouped.of(shard);
    if (positions.empty()) continue;
    std::shared_lock guard(shards_[shard].lock);
    // Positions are handled in runs of 16, and the last run may be shorter: for example, 40
    // positions give runs of 16, 16 and 8.
    for (std::size_t from = 0; from < positions.size(); from += run) {
      visitRun(shards_[shard].containers, positions.subspan(from, std::min(run, positions.size() - from)), pathKeys,
               keys, visit, scratch);
    }
  }
}

// In passes over the run, each asking for the memory that the next one reads: the table's control
// bytes, then its slots, then the paths' pooled texts with the containers' tags, then the values
// found, then their texts.
void MetadataStorage::visitRun(const Containers& table, std::span<const std::size_t> positions,
                               std::span<const HashedText> pathKeys, std::span<const StoredKey> keys,
                               StringsVisitor visit, ReadScratch& scratch) {
  const std::size_t keyCount = keys.size();
  // First pass: table.prefetch asks for the memory each lookup will touch, for every path in the
  // run before any is read.
  for (const std::size_t i : positions) table.prefetch(pathKeys[i]);
  scratch.containers.clear();
  for (const std::size_t i : positions) {
    // By the hash alone, so that the path's text, compared below, is asked for with the rest.
    const auto found = table.find(PathHash{pathKeys[i].hash});
    if (found != table.end()) {
      __builtin_prefetch(found->first.text.data());
      found->second.prefetchTags();
    }
    // A null entry marks a path that has no container in this shard.
    scratch.containers.push_back(found == table.end() ? nullptr : &*found);
  }
  scratch.values.assign(positions.size() * keyCount, nullptr);
  for (std::size_t j = 0; j < positions.size(); ++j) {
    auto& entry = scratch.containers[j];
    if (!entry) continue;
    if (entry->first.text != pathKeys[positions[j]].text) {  // another path of the same hash
      // A full lookup by both hash and text settles which container belongs to the path.
      const auto found = table.find(pathKeys[positions[j]]);
      entry = found == table.end() ? nullptr : &*found;
      if (!entry) continue;
    }
    for (std::size_t k = 0; k < keyCount; ++k) {
      // prefetchTagged may answer a value of another key with the same hash; the key's text is
      // checked in the next pass.
      scratch.values[j * keyCount + k] = entry->second.prefetchTagged(keys[k].key, keys[k].source, ValueType::string);
    }
  }
  for (std::size_t j = 0; j < positions.size(); ++j) {
    for (std::size_t k = 0; k < keyCount; ++k) {
      const Value*& value = scratch.values[j * keyCount + k];
      if (value && value->key.view() != keys[k].key.text) {  // another key of the same hash
        value = scratch.containers[j]->second.find(keys[k].key, keys[k].source, ValueType::string);
      }
      // Asks for each text now, so that the last pass finds them already requested.
      if (value) value->text.prefetch();
    }
  }
  for (std::size_t j = 0; j < positions.size(); ++j) {
    // Paths without a container are skipped and never reach `visit`.
    if (!scratch.containers[j]) continue;
    for (std::size_t k = 0; k < keyCount; ++k) {
      const Value* value = scratch.values[j * keyCount + k];
      // A key this path lacks gives nullopt in its slot.
      scratch.strings[k] = value ? std::optional(value->text.view()) : std::nullopt;
    }
    visit(positions[j], scratch.strings);
  }
}

double MetadataStorage::getTimeIntervalValue(std::string_view fullPath, std::string_view key,
                                             MetadataSource source) const {
  return readContainer(fullPath, distantPastTimeInterval, [&](const PathMetadataContainer& container) {
    const Value* value = container.find(key, source, ValueType::date);
    if (!value) return distantPastTimeInterval;
    return value->asDate().timeIntervalSinceReferenceDate;
  });
}

std::int64_t MetadataStorage::getObjCIntegerValue(std::string_view fullPath, std::string_view key,
                                                  MetadataSource source) const {
  // -1 stands for a missing value, so a stored -1 reads the same as no value.
  return readContainer(fullPath, std::int64_t{-1}, [&](const PathMetadataContainer& container) {
    const Value* value = container.find(key, source, ValueType::integer);
    return value ? value->number : std::int64_t{-1};
  });
}

std::optional<std::string> MetadataStorage::getPreferredStringValue(std::string_view fullPath,
                                                                    std::string_view key) const {
  return readContainer(fullPath, std::optional<std::string>(), [&](const PathMetadataContainer& container) {
    // The first source in preferredSourceOrder that holds a string under the key wins.
    for (MetadataSource source : preferredSourceOrder) {
      if (const Value* value = container.find(key, source, ValueType::string)) return std::optional(value->text.str());
    }
    return std::optional<std::string>();
  });
}

std::vector<std::string> MetadataStorage::getAllCurrentStringValues(std::string_view key,
                                                                    MetadataSource source) const {
  std::vector<std::string> values;
  // Shards are locked one at a time, so a store into a shard not yet walked may or may not be
  // seen. The results follow the tables' order, not the paths', and equal texts appear once per
  // path that holds them.
  for (const Shard& shard : shards_) {
    std::shared_lock guard(shard.lock);
    for (const auto& [path, container] : shard.containers) {
      if (const Value* value = container.find(key, source, ValueType::string)) values.push_back(value->text.str());
    }
  }
  return values;
}

std::vector<std::pair<std::string, std::optional<std::string>>> MetadataStorage::getAllCurrentStringValues(
    std::string_view key, std::string_view companion, MetadataSource source) const {
  std::vector<std::pair<std::string, std::optional<std::string>>> values;
  for (const Shard& shard : shards_) {
    std::shared_lock guard(shard.lock);
    for (const auto& [path, container] : shard.containers) {
      // A path appears only when it holds `key`; its companion is nullopt when missing.
      const Value* value = container.find(key, source, ValueType::string);
      if (value == nullptr) continue;
      const Value* other = container.find(companion, source, ValueType::string);
      values.emplace_back(value->text.str(), other ? std::optional(other->text.str()) : std::nullopt);
    }
  }
  return values;
}

std::vector<std::string> MetadataStorage::getKeysForAllAvailableStringValues(std::string_view fullPath,
                                                                             MetadataSource source) const {
  return readContainer(fullPath, std::vector<std::string>(), [&](const PathMetadataContainer& container) {
    std::vector<std::string> keys;
    // Collects the keys of string values from `source` only, in the container's own order.
    container.forEach([&](const PathMetadataContainer::Tag& tag, const Value& value) {
      if (tag.source() == source && tag.type == ValueType::string) keys.push_back(value.key.str());
    });
    return keys;
  });
}

void MetadataStorage::clear() {
  for (Shard& shard : shards_) {
    Containers emptied;
    {
      std::unique_lock guard(shard.lock);
      // Bumping the shard's count changes the generation of every path in it, so writes that read
      // a generation before the clear are refused.
      ++shard.clears;
      emptied.swap(shard.containers);
    }
    // `emptied` frees its values here, outside the lock.
  }
  itemCounter_.store(0, std::memory_order_relaxed);
  // Recorded as a clear: the journal restarts, and every earlier count gets nullopt from
  // removalsSince.
  journalRemoval(std::nullopt);
  platform::ActivitySignal::raise();
}

void MetadataStorage::removeAllValues(std::string_view fullPath) {
  const HashedText pathKey(fullPath);
  Shard& shard = shardFor(pathKey);
  // Declared outside the lock, so the extracted container is destroyed only after the lock is
  // released.
  Containers::node_type removed;
  {
    std::unique_lock guard(shard.lock);
    // Bumped even when no container exists, so a read still in flight for a never-stored path
    // cannot write after the removal. operator[] creates the entry at zero first.
    ++shard.generations[std::string(fullPath)];
    const auto found = shard.containers.find(pathKey);
    if (found != shard.containers.end()) removed = shard.containers.extract(found);
  }
  journalRemoval(fullPath);
  stringPool_.removeAll();
}

void MetadataStorage::journalRemoval(std::optional<std::string_view> fullPath) {
  const std::lock_guard guard(journalLock_);
  // Each removal and each clear takes the next number; that count is what callers keep for
  // removalsSince.
  ++removals_;
  if (!fullPath) {
    lastClear_ = removals_;
    journal_.clear();
    journalStart_ = removals_;
    return;
  }
  journal_.emplace_back(*fullPath);
  // Only the last journalLength paths are kept. As old ones drop off the front, journalStart_
  // follows, so journal_[i] is always the path of removal journalStart_ + 1 + i.
  if (journal_.size() > journalLength) {
    journal_.pop_front();
    ++journalStart_;
  }
}

std::uint64_t MetadataStorage::removalCount() const {
  const std::lock_guard guard(journalLock_);
  return removals_;
}

MetadataStorage::Removals MetadataStorage::removalsSince(std::uint64_t since) const {
  const std::lock_guard guard(journalLock_);
  // nullopt means the caller's count is older than the journal's oldest entry or than the last
  // clear, so the paths removed since then cannot be listed.
  if (since < journalStart_ || since < lastClear_) return {removals_, std::nullopt};
  // For example, with journalStart_ 5 and removals 6, 7 and 8 journaled, a caller holding 6 skips
  // one entry and gets the paths of removals 7 and 8.
  const auto skipped = std::min<std::uint64_t>(since - journalStart_, journal_.size());
  return {removals_, std::vector<std::string>(journal_.begin() + static_cast<std::ptrdiff_t>(skipped), journal_.end())};
}

}  // namespace pellora
