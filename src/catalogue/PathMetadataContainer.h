#pragma once
// Every value stored for one file path: per key, per source and per value type at most one value.
// Kept as two flat arrays rather than nested maps, so that a file's forty-odd values cost a few
// dozen bytes each (texts are pooled) and a lookup scans a few cache lines: a compact array of
// (key hash, source, type) tags, and beside it the values themselves.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "catalogue/HashedText.h"
#include "catalogue/InternedString.h"
#include "catalogue/MetadataSource.h"
#include "platform/core/Date.h"

namespace pellora {

class PathMetadataContainer {
 public:
  // The value types, in the order in which a wrapped lookup prefers them.
  enum class ValueType : std::uint8_t { string, boolean, date, integer };

  struct Tag {
    std::uint32_t keyHash;
    std::uint8_t sourceValue;
    ValueType type;

    MetadataSource source() const { return static_cast<MetadataSource>(sourceValue); }
    bool operator==(const Tag&) const = default;
  };

  struct Value {
    InternedString key;
    InternedString text;  // string values
    std::int64_t number;  // booleans (0 or 1), integers, dates (the bits of their seconds)

    bool asBool() const { return number != 0; }
    platform::Date asDate() const { return {std::bit_cast<double>(number)}; }
  };

  explicit PathMetadataContainer(InternedString path) : path_(std::move(path)) {}

  const InternedString& path() const { return path_; }

  // Sets the value of (key, source, type), replacing an earlier one.
  void set(MetadataSource source, ValueType type, Value value);

  // The value of (key, source, type), or null. Callers that look up one key many times pass it
  // hashed once.
  const Value* find(const HashedText& key, MetadataSource source, ValueType type) const;
  const Value* find(std::string_view key, MetadataSource source, ValueType type) const {
    return find(HashedText(key), source, type);
  }

  // The value of (key, source) of the first type in ValueType order that has one, or null.
  const Value* findAnyType(const HashedText& key, MetadataSource source, ValueType* foundType) const;

  // Asks for the tags' memory ahead of look-ups, for reading many containers in turn.
  void prefetchTags() const {
    constexpr std::size_t line = 64;
    const auto* bytes = reinterpret_cast<const char*>(tags_.data());
    for (std::size_t at = 0; at < tags_.size() * sizeof(Tag); at += line) __builtin_prefetch(bytes + at);
  }

  // The first value whose tag is (key hash, source, type), or null, by the tags alone: it may be
  // another key of the same hash (find() compares the texts). Its memory is asked for ahead of its
  // reading.
  const Value* prefetchTagged(const HashedText& key, MetadataSource source, ValueType type) const;

  // Calls visit(tag, value) for every value, in no set order.
  template <class Visit>
  void forEach(Visit&& visit) const {
    for (std::size_t i = 0; i < tags_.size(); ++i) visit(tags_[i], values_[i]);
  }

  static std::int64_t dateToNumber(platform::Date date) {
    return std::bit_cast<std::int64_t>(date.timeIntervalSinceReferenceDate);
  }

 private:
  std::size_t indexOf(std::string_view key, Tag tag) const;  // tags_.size() when absent

  InternedString path_;
  std::vector<Tag> tags_;      // tags_[i] belongs to values_[i]
  std::vector<Value> values_;
};

}  // namespace pellora
