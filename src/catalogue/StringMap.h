#pragma once
// A hash map from texts that can be asked with a string_view, without making a string.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pellora {

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

template <class Value>
using StringMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;

}  // namespace pellora
