#include "catalogue/ExtractText.h"

#include <charconv>

namespace pellora::ExtractText {
namespace {
// The length of the white-space character or line break at `at` (UTF-8), 0 when there is none.
std::size_t spaceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  const unsigned first = byte(at);
  if (first == ' ' || first == '\t') return 1;
  if (first == 0xC2 && byte(at + 1) == 0xA0) return 2;                                        // U+00A0
  if (first == 0xE1 && byte(at + 1) == 0x9A && byte(at + 2) == 0x80) return 3;              // U+1680
  if (first == 0xE2 && byte(at + 1) == 0x80) {
    const unsigned third = byte(at + 2);
    if ((third >= 0x80 && third <= 0x8A) || third == 0xAF) return 3;                        // U+2000-200A, U+202F
  }
  if (first == 0xE2 && byte(at + 1) == 0x81 && byte(at + 2) == 0x9F) return 3;              // U+205F
  if (first == 0xE3 && byte(at + 1) == 0x80 && byte(at + 2) == 0x80) return 3;              // U+3000
  return lineBreakLength(text, at);
}

// The length of the white-space character or line break that ends just before `end`, 0 when none.
std::size_t spaceLengthBefore(std::string_view text, std::size_t end) {
  for (std::size_t length = 1; length <= 3 && length <= end; ++length) {
    if (spaceLength(text, end - length) == length) return length;
  }
  return 0;
}
}  // namespace

std::string_view trim(std::string_view text) {
  std::size_t begin = 0;
  while (const std::size_t length = spaceLength(text, begin)) begin += length;
  std::size_t end = text.size();
  while (end > begin) {
    const std::size_t length = spaceLengthBefore(text, end);
    if (length == 0) break;
    end -= length;
  }
  return text.substr(begin, end - begin);
}

std::optional<std::int64_t> decimalInteger(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (negative || text.front() == '+')) text.remove_prefix(1);
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  // Parsed with its sign so that the most negative value fits.
  const char* first = text.data() - (negative ? 1 : 0);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace pellora::ExtractText
