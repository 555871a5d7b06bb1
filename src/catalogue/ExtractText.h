#pragma once
// Text rules of the extract exchange: its line breaks, its white space and its integers.
#include <cstdint>
#include <optional>
#include <string_view>

#include "toolkit/text/TextExtensions.h"

namespace pellora::ExtractText {

// Calls `line` for each line of `text`, cut at every line-break character (U+000A to U+000D,
// U+0085, U+2028, U+2029); two adjacent breaks enclose an empty line.
template <class F>
void forEachLine(std::string_view text, F&& line);

// `text` without white space and line breaks at either end (Unicode space separators, tab).
std::string_view trim(std::string_view text);

// The value of an optional sign followed by ASCII digits and nothing else, within 64 bits.
std::optional<std::int64_t> decimalInteger(std::string_view text);

template <class F>
void forEachLine(std::string_view text, F&& line) {
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t length = lineBreakLength(text, at)) {
      line(text.substr(start, at - start));
      at += length;
      start = at;
    } else {
      ++at;
    }
  }
  line(text.substr(start));
}

}  // namespace pellora::ExtractText
