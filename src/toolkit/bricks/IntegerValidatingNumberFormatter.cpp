/*
 * Typing rule for whole-number fields. A strict parser accepts only an optional sign and ASCII
 * digits that fit a long long. The partial-string check uses it to reject text that is not such a
 * number or that exceeds the maximum, then defers to the base formatter.
 */
#include "toolkit/bricks/IntegerValidatingNumberFormatter.h"

#include <charconv>
#include <optional>

namespace pellora {

namespace {
// An optional single sign and one or more ASCII digits within the 64-bit range, nothing else.
std::optional<long long> wholeNumber(const std::string& text) {
  std::size_t start = 0;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) start = 1;
  // A lone "+" or "-" has no digits, so as typed text it is rejected.
  if (start == text.size()) return std::nullopt;
  for (std::size_t i = start; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  // from_chars takes "-" but not "+".
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  long long value = 0;
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
  // Digits beyond the 64-bit range give a range error and are rejected, e.g. 9223372036854775808.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}
}  // namespace

IntegerValidatingNumberFormatter::IntegerValidatingNumberFormatter() {
  setAllowsFloats(false);
  setMinimum(0);
}

bool IntegerValidatingNumberFormatter::isPartialStringValid(const std::string& partial, std::string* newEditingString,
                                                            std::string* errorDescription) const {
  // Empty text passes so the field can be cleared.
  if (partial.empty()) return true;
  const auto value = wholeNumber(partial);
  if (!value) return false;
  if (maximum() && *value > *maximum()) return false;
  return NumberInputFormatter::isPartialStringValid(partial, newEditingString, errorDescription);
}

}  // namespace pellora
