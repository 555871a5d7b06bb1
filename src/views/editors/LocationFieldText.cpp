/*
 * Flattens location text to one trimmed line; asEntered flattens only pastes and multi-line input.
 */
#include "views/editors/LocationFieldText.h"

#include "views/editors/TypedTextChange.h"
#include "platform/core/UnicodeText.h"
#include "toolkit/text/TextExtensions.h"

namespace pellora::locationFieldText {

std::string oneLine(std::string_view text) {
  const std::string line = onOneLine(std::string(text));
  return std::string(platform::trimmed(line, platform::TrimmedCharacters::whitespaces));
}

std::string asEntered(std::string_view before, std::string_view after) {
  // Typed text stays untrimmed, so a space typed before the next word is not stripped on each
  // keystroke.
  const bool pasted = arrivedWhole(before, after) || onOneLine(std::string(after)) != after;
  return pasted ? oneLine(after) : std::string(after);
}

}  // namespace pellora::locationFieldText
