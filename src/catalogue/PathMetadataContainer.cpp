/*
 * Stores and finds a path's values by a linear scan of the tag array, with values_ kept at the
 * same indices. set() replaces the value whose tag and key text match, or appends a new pair.
 * find() and findAnyType() confirm the key text after a tag match, while prefetchTagged() trusts
 * the tag alone.
 */
#include "catalogue/PathMetadataContainer.h"

#include <algorithm>

namespace pellora {
namespace {
using Tag = PathMetadataContainer::Tag;
using ValueType = PathMetadataContainer::ValueType;

Tag tagOf(const HashedText& key, MetadataSource source, ValueType type) {
  // Only the low 32 bits of the hash are kept, so unequal keys can share a tag.
  return {static_cast<std::uint32_t>(key.hash), static_cast<std::uint8_t>(source), type};
}
}  // namespace

std::size_t PathMetadataContainer::indexOf(std::string_view key, Tag tag) const {
  for (std::size_t i = 0; i < tags_.size(); ++i) {
    // Equal tags with another key are hash collisions: compare the texts.
    if (tags_[i] == tag && values_[i].key.view() == key) return i;
  }
  return tags_.size();
}

void PathMetadataContainer::set(MetadataSource source, ValueType type, Value value) {
  const Tag tag = tagOf(HashedText(value.key.view()), source, type);
  const std::size_t at = indexOf(value.key.view(), tag);
  if (at < tags_.size()) {
    values_[at] = std::move(value);
    return;
  }
  // Both arrays grow together, so tags_[i] stays beside values_[i].
  tags_.push_back(tag);
  values_.push_back(std::move(value));
}

const PathMetadataContainer::Value* PathMetadataContainer::find(const HashedText& key, MetadataSource source,
                                                                ValueType type) const {
  const std::size_t at = indexOf(key.text, tagOf(key, source, type));
  return at < tags_.size() ? &values_[at] : nullptr;
}

const PathMetadataContainer::Value* PathMetadataContainer::prefetchTagged(const HashedText& key, MetadataSource source,
                                                                          ValueType type) const {
  const auto at = std::find(tags_.begin(), tags_.end(), tagOf(key, source, type));
  if (at == tags_.end()) return nullptr;
  const Value* value = &values_[static_cast<std::size_t>(at - tags_.begin())];
  __builtin_prefetch(value);
  return value;
}

const PathMetadataContainer::Value* PathMetadataContainer::findAnyType(const HashedText& key, MetadataSource source,
                                                                       ValueType* foundType) const {
  // One pass over the tags, keeping the value of the most preferred type seen.
  const auto keyHash = static_cast<std::uint32_t>(key.hash);
  const auto sourceValue = static_cast<std::uint8_t>(source);
  const Value* best = nullptr;
  for (std::size_t i = 0; i < tags_.size(); ++i) {
    const Tag& tag = tags_[i];
    // A later match must have a lower type to win. foundType is read only after best is set, so
    // its incoming value does not matter. For example, an integer value followed by a string value
    // for one key ends with the string.
    if (tag.keyHash != keyHash || tag.sourceValue != sourceValue || (best && tag.type >= *foundType)) continue;
    if (values_[i].key.view() != key.text) continue;
    best = &values_[i];
    *foundType = tag.type;
    // string is the lowest type, so nothing later can beat it.
    if (tag.type == ValueType::string) break;
  }
  return best;
}

}  // namespace pellora
