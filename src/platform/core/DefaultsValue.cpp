/*
 * Converts a stored defaults value to the type a caller asks for by trying each stored alternative
 * in turn; nothing means the value holds no form that converts. Text-to-number and
 * double-to-integer go through two shared helpers, so every getter accepts and rejects the same
 * texts and ranges.
 */
#include "platform/core/DefaultsValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace pellora::platform {
namespace {
// Gives a number only when from_chars consumes the whole text: "12" gives 12, while "12px", " 12"
// and "" give nothing.
std::optional<double> parseDouble(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<int64_t> truncate(double value) {
  // Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2. Infinities, NaN and magnitudes at or
  // past 9.2e18, near the int64 limit, give nothing instead of an out-of-range cast.
  if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) return std::nullopt;
  return static_cast<int64_t>(value);
}
}  // namespace

DefaultsValue::DefaultsValue(const std::vector<std::string>& strings) : storage_(List(strings.begin(), strings.end())) {}

std::optional<bool> DefaultsValue::asBool() const {
  if (auto value = get<bool>()) return *value;
  if (auto value = get<int64_t>()) return *value != 0;
  if (auto value = get<double>()) return *value != 0;
  if (auto text = get<std::string>()) {
    // Only these exact spellings count as words. Any other text, "Yes" included, falls through to
    // the number parse, so "0.0" is false and "abc" is nothing.
    if (*text == "YES" || *text == "yes" || *text == "true" || *text == "TRUE") return true;
    if (*text == "NO" || *text == "no" || *text == "false" || *text == "FALSE") return false;
    if (auto number = parseDouble(*text)) return *number != 0;
  }
  return std::nullopt;
}

std::optional<int64_t> DefaultsValue::asInteger() const {
  if (auto value = get<bool>()) return *value ? 1 : 0;
  if (auto value = get<int64_t>()) return *value;
  if (auto value = get<double>()) return truncate(*value);
  if (auto text = get<std::string>()) {
    if (auto number = parseDouble(*text)) return truncate(*number);
  }
  return std::nullopt;
}

std::optional<double> DefaultsValue::asDouble() const {
  if (auto value = get<bool>()) return *value ? 1.0 : 0.0;
  if (auto value = get<int64_t>()) return static_cast<double>(*value);
  if (auto value = get<double>()) return *value;
  if (auto text = get<std::string>()) return parseDouble(*text);
  return std::nullopt;
}

std::optional<std::string> DefaultsValue::asString() const {
  if (auto text = get<std::string>()) return *text;
  if (auto value = get<int64_t>()) return std::to_string(*value);
  if (auto value = get<double>()) {
    char buffer[32];
    // to_chars writes the shortest text that reads back as the same double, so 0.1 gives "0.1".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, *value);
    return std::string(buffer, result.ptr);
  }
  if (auto value = get<bool>()) return *value ? "1" : "0";
  return std::nullopt;
}

std::optional<std::vector<std::string>> DefaultsValue::asStringList() const {
  const List* list = get<List>();
  if (!list) return std::nullopt;
  std::vector<std::string> strings;
  for (const auto& element : *list) {
    const auto* text = element.get<std::string>();
    // One non-string element, or a nested list, makes the whole result nothing; an empty list
    // gives an empty vector.
    if (!text) return std::nullopt;
    strings.push_back(*text);
  }
  return strings;
}

}  // namespace pellora::platform
