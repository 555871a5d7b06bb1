/*
 * Converts ID3v2 text fields to UTF-8 strings. decodeStrings walks a field and finds each
 * terminator with terminatorAt: two zero bytes at an aligned offset for the UTF-16 encodings, one
 * zero byte otherwise. Each piece goes through decodeOne, which chooses the Latin-1, UTF-16 or
 * validating UTF-8 decoder. firstStringLength uses the same search, so callers can skip a leading
 * description. Every decoder writes through appendUtf8 and puts U+FFFD in place of bad input
 * instead of failing.
 */
#include "platform/media/Id3Text.h"

namespace pellora::platform::id3 {
namespace {

constexpr char32_t replacement = 0xFFFD;

// Callers pass only code points up to 0x10FFFF. For example, U+00E9 becomes C3 A9 and U+20AC
// becomes E2 82 AC.
void appendUtf8(std::string& text, char32_t code) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code >> 18));
    text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Encodings 1 and 2 use two bytes per code unit.
bool isWide(uint8_t encoding) { return encoding == 1 || encoding == 2; }

// Each byte is its own code point, so 0xE9 becomes the two bytes C3 A9.
std::string latin1(std::span<const uint8_t> bytes) {
  std::string text;
  for (const uint8_t byte : bytes) appendUtf8(text, byte);
  return text;
}

// UTF-8 as given, with every malformed sequence replaced.
std::string utf8(std::span<const uint8_t> bytes) {
  std::string text;
  size_t i = 0;
  while (i < bytes.size()) {
    const uint8_t lead = bytes[i];
    // The lead byte gives the sequence length: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4.
    // Continuation bytes (80 to BF) and F8 to FF give 0.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // An invalid lead, or a sequence cut off by the field's end, costs one replacement and one
    // byte.
    if (length == 0 || i + length > bytes.size()) {
      appendUtf8(text, replacement);
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead: 0x1F for length 2, 0x0F for 3, 0x07 for 4.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) valid = false;
      code = code << 6 | (bytes[i + k] & 0x3F);
    }
    static const char32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms (C0 80 decodes to 0, which is below 0x80), values past U+10FFFF and
    // surrogates. Only one byte is consumed, so the bytes after it are examined again as new
    // leads.
    if (!valid || code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      appendUtf8(text, replacement);
      ++i;
      continue;
    }
    appendUtf8(text, code);
    i += length;
  }
  return text;
}

std::string utf16(std::span<const uint8_t> bytes, bool bigEndian) {
  // A byte-order mark overrides the encoding's default and is not decoded as text.
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    bigEndian = false;
    bytes = bytes.subspan(2);
  } else if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    bigEndian = true;
    bytes = bytes.subspan(2);
  }
  std::string text;
  const size_t units = bytes.size() / 2;
  auto unitAt = [&](size_t i) -> char32_t {
    return bigEndian ? char32_t(bytes[2 * i]) << 8 | bytes[2 * i + 1] : char32_t(bytes[2 * i + 1]) << 8 | bytes[2 * i];
  };
  for (size_t i = 0; i < units; ++i) {
    const char32_t unit = unitAt(i);
    // A high surrogate followed by a low one combines: D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
      const char32_t low = unitAt(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        appendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    // A lone surrogate of either half becomes U+FFFD.
    appendUtf8(text, unit >= 0xD800 && unit <= 0xDFFF ? replacement : unit);
  }
  // An odd trailing byte adds one replacement.
  if (bytes.size() % 2 != 0) appendUtf8(text, replacement);
  return text;
}

std::string decodeOne(uint8_t encoding, std::span<const uint8_t> bytes) {
  switch (encoding) {
    case 0: return latin1(bytes);
    case 1: return utf16(bytes, false);  // without a byte-order mark: little-endian, as most writers use
    case 2: return utf16(bytes, true);
    // Encoding 3 and any other value are read as UTF-8.
    default: return utf8(bytes);
  }
}

// Where the terminator of the string starting at `from` begins, or the field's end.
size_t terminatorAt(uint8_t encoding, std::span<const uint8_t> bytes, size_t from) {
  if (isWide(encoding)) {
    // Steps two bytes at a time from `from`, so only aligned pairs count. In UTF-16LE "A" 00 00,
    // stored as 41 00 00 00, ends at offset 2, not at the 00 inside 41 00.
    for (size_t i = from; i + 1 < bytes.size(); i += 2) {
      if (bytes[i] == 0 && bytes[i + 1] == 0) return i;
    }
    return bytes.size();
  }
  for (size_t i = from; i < bytes.size(); ++i) {
    if (bytes[i] == 0) return i;
  }
  return bytes.size();
}

}  // namespace

std::vector<std::string> decodeStrings(uint8_t encoding, std::span<const uint8_t> bytes) {
  std::vector<std::string> strings;
  const size_t width = isWide(encoding) ? 2 : 1;
  size_t start = 0;
  // An empty field gives an empty vector.
  while (start < bytes.size()) {
    const size_t end = terminatorAt(encoding, bytes, start);
    strings.push_back(decodeOne(encoding, bytes.subspan(start, end - start)));
    // Skips the terminator. When no terminator was found, end is the field's size and the loop
    // ends.
    start = end + width;
  }
  // Terminators at the end only close the last string.
  while (strings.size() > 1 && strings.back().empty()) strings.pop_back();
  return strings;
}

size_t firstStringLength(uint8_t encoding, std::span<const uint8_t> bytes) {
  const size_t end = terminatorAt(encoding, bytes, 0);
  // Without a terminator, end equals the size, and min keeps the length from passing the field's
  // end.
  return std::min(bytes.size(), end + (isWide(encoding) ? 2 : 1));
}

}  // namespace pellora::platform::id3
