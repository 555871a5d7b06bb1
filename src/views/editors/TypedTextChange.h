#pragma once
// What one change of a field's text brought in: a keystroke inserts a single character, while a
// paste or a drop inserts several at once. The editors split a coordinate pair over both fields
// only when it arrives whole, never while it is still being typed.
#include <cstddef>
#include <string_view>

namespace pellora {

// The number of characters (code points) that the change from `before` to `after` inserted: what
// `after` holds between the text the two share at their start and at their end.
std::size_t insertedCharacterCount(std::string_view before, std::string_view after);

// More than one character arrived in one change: a paste (or a drop), never a keystroke.
inline bool arrivedWhole(std::string_view before, std::string_view after) {
  return insertedCharacterCount(before, after) > 1;
}

}  // namespace pellora
