/*
 * Counts how many characters a text change inserted. It trims the longest start and end that the
 * old and new text share, moves both cuts back to UTF-8 character boundaries, then counts the
 * bytes that begin a character in what remains of the new text.
 */
#include "views/editors/TypedTextChange.h"

#include <algorithm>

namespace pellora {
namespace {
// A UTF-8 continuation byte has the form 10xxxxxx. Any other byte begins a character.
bool continues(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }
}  // namespace

std::size_t insertedCharacterCount(std::string_view before, std::string_view after) {
  const std::size_t shorter = std::min(before.size(), after.size());
  std::size_t prefix = 0;
  while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
  // The shared start ends on a character's first byte, so a changed character counts whole.
  while (prefix > 0 && prefix < after.size() && continues(after[prefix])) --prefix;
  std::size_t suffix = 0;
  while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) ++suffix;
  while (suffix > 0 && continues(after[after.size() - suffix])) --suffix;
  // E.g. replacing "ä" (C3 A4) with "ö" (C3 B6): the shared start of 1 byte steps back to 0, since
  // B6 continues a character. No end is shared, so the single character "ö" counts as 1.
  const std::string_view inserted = after.substr(prefix, after.size() - prefix - suffix);
  return static_cast<std::size_t>(std::count_if(inserted.begin(), inserted.end(), [](char c) { return !continues(c); }));
}

}  // namespace pellora
