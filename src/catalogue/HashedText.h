#pragma once
// A text with its hash worked out once, for the hash tables of the store and its pool.
#include <cstddef>
#include <functional>
#include <string_view>

namespace pellora {

struct HashedText {
  explicit HashedText(std::string_view text) : text(text), hash(std::hash<std::string_view>{}(text)) {}
  HashedText(std::string_view text, std::size_t hash) : text(text), hash(hash) {}

  std::string_view text;
  std::size_t hash;

  bool operator==(const HashedText& other) const { return hash == other.hash && text == other.text; }
};

struct HashedTextHash {
  std::size_t operator()(const HashedText& key) const { return key.hash; }
};

}  // namespace pellora
