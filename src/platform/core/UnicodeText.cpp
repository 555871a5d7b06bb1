/*
 * Wraps ICU for UTF-8 text: grapheme cluster, line-break and scalar queries, UTF-8 checks and
 * repair, NFC, caseless comparison and its sort key, search folding, format-character removal and
 * trimming. The cluster and line queries view the caller's bytes through a UText and walk a
 * per-thread break iterator, so every offset they report is a byte offset into the input. Several
 * functions first try a pure-ASCII fast path and use ICU only for other text. The ICU failures
 * that are checked end the program through fatal.
 */
#include "platform/core/UnicodeText.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/unorm.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

#include "platform/core/Log.h"

namespace pellora::platform {
namespace {
// One character break iterator per thread: ICU iterators are not shared between threads.
icu::BreakIterator& characterIterator() {
  // Each thread builds its iterator on first use and keeps it for the thread's life. A failed
  // creation is fatal, so callers always get an iterator.
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !made) fatal(std::string("ICU character iterator: ") + u_errorName(status));
    return made;
  }();
  return *iterator;
}

// Calls `visit(start, end)` with the byte range of each grapheme cluster.
template <class Visit>
void forEachCluster(std::string_view text, Visit visit) {
  // Empty text gives no clusters, and visit is never called.
  if (text.empty()) return;
  UErrorCode status = U_ZERO_ERROR;
  // The UText reads the caller's bytes in place, so the iterator's indexes are byte offsets into
  // text. The text must stay alive until the walk ends.
  UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
  if (U_FAILURE(status)) fatal(std::string("ICU text: ") + u_errorName(status));
  auto& iterator = characterIterator();
  // setText replaces whatever this thread's iterator walked before, so a visit that starts another
  // cluster walk in the same thread would move this one.
  iterator.setText(utext, status);
  int32_t start = iterator.first();
  // Each pair of neighbouring boundaries is one cluster. The first boundary is 0 and the last is
  // the size, so the ranges cover every byte once. For example, "e" followed by U+0301 (3 bytes)
  // gives the single range 0 to 3.
  for (int32_t end = iterator.next(); end != icu::BreakIterator::DONE; start = end, end = iterator.next()) {
    visit(static_cast<size_t>(start), static_cast<size_t>(end));
  }
  utext_close(utext);
}

icu::BreakIterator& lineIterator() {
  // Same lazy per-thread pattern as characterIterator, but for line breaks.
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !made) fatal(std::string("ICU line iterator: ") + u_errorName(status));
    return made;
  }();
  return *iterator;
}

icu::UnicodeString toUnicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}
}  // namespace

std::vector<std::string> graphemeClusters(std::string_view text) {
  std::vector<std::string> clusters;
  // Each cluster is copied into its own string.
  forEachCluster(text, [&](size_t start, size_t end) { clusters.emplace_back(text.substr(start, end - start)); });
  return clusters;
}

size_t graphemeCount(std::string_view text) {
  // ASCII text, the common case of paths, needs no iterator: each character is a cluster of its own,
  // except a carriage return and the line feed after it, which make one.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    // The search resumes after each pair, so "\r\n\r\n" counts two pairs. For example, "a\r\nb"
    // has 4 bytes and one pair, which gives 3 clusters.
    size_t pairs = 0;
    for (size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 2)) ++pairs;
    return text.size() - pairs;
  }
  size_t count = 0;
  forEachCluster(text, [&](size_t, size_t) { ++count; });
  return count;
}

std::vector<size_t> graphemeEnds(std::string_view text) {
  std::vector<size_t> ends;
  forEachCluster(text, [&](size_t, size_t end) { ends.push_back(end); });
  return ends;
}

std::vector<size_t> lineBreakOpportunities(std::string_view text) {
  std::vector<size_t> breaks;
  if (text.empty()) return breaks;
  UErrorCode status = U_ZERO_ERROR;
  UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
  if (U_FAILURE(status)) fatal(std::string("ICU text: ") + u_errorName(status));
  auto& iterator = lineIterator();
  iterator.setText(utext, status);
  // Boundary 0 is skipped, since no line ends there. Every later boundary, up to the size, is
  // recorded.
  iterator.first();
  for (int32_t end = iterator.next(); end != icu::BreakIterator::DONE; end = iterator.next()) {
    breaks.push_back(static_cast<size_t>(end));
  }
  utext_close(utext);
  return breaks;
}

char32_t firstScalar(std::string_view text) {
  if (text.empty()) return 0;
  int32_t offset = 0;
  UChar32 scalar = 0;
  U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), offset, static_cast<int32_t>(text.size()), scalar);
  // U8_NEXT reads only the first sequence and sets a negative value when it is ill-formed.
  return scalar < 0 ? U'\uFFFD' : static_cast<char32_t>(scalar);
}

NumericType numericType(char32_t scalar) {
  // ICU's Numeric_Type values map one to one; any other value, U_NT_NONE included, gives none.
  switch (u_getIntPropertyValue(static_cast<UChar32>(scalar), UCHAR_NUMERIC_TYPE)) {
    case U_NT_DECIMAL: return NumericType::decimal;
    case U_NT_DIGIT: return NumericType::digit;
    case U_NT_NUMERIC: return NumericType::numeric;
    default: return NumericType::none;
  }
}

bool isValidUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  // Each U8_NEXT step advances by at least one byte, so the loop ends. The first ill-formed
  // sequence gives false, and empty text gives true.
  for (int32_t offset = 0; offset < length;) {
    UChar32 scalar = 0;
    U8_NEXT(bytes, offset, length, scalar);
    if (scalar < 0) return false;
  }
  return true;
}

std::string withInvalidUtf8Replaced(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  std::string result;
  result.reserve(text.size());
  for (int32_t offset = 0; offset < length;) {
    const int32_t start = offset;
    UChar32 scalar = 0;
    U8_NEXT(bytes, offset, length, scalar);
    // A failed step consumed one ill-formed part, which becomes the three UTF-8 bytes of U+FFFD.
    // For example, "a\xC3" gives 'a' then EF BF BD.
    if (scalar < 0) {
      result += "\xEF\xBF\xBD";
    } else {
      // Well-formed sequences are copied byte for byte, not re-encoded.
      result.append(text.data() + start, static_cast<std::size_t>(offset - start));
    }
  }
  return result;
}

std::string normalizedNFC(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) fatal(std::string("ICU NFC: ") + u_errorName(status));
  // Normalizes in UTF-16, then converts back to UTF-8.
  const icu::UnicodeString normalized = nfc->normalize(toUnicode(text), status);
  std::string result;
  normalized.toUTF8String(result);
  return result;
}

int compareCaseInsensitive(std::string_view a, std::string_view b) {
  const icu::UnicodeString left = toUnicode(a);
  const icu::UnicodeString right = toUnicode(b);
  UErrorCode status = U_ZERO_ERROR;
  const int32_t result = unorm_compare(left.getBuffer(), left.length(), right.getBuffer(), right.length(),
                                       U_COMPARE_IGNORE_CASE | U_FOLD_CASE_DEFAULT, &status);
  if (U_FAILURE(status)) fatal(std::string("ICU compare: ") + u_errorName(status));
  // unorm_compare may return any negative or positive value; it is clamped to -1, 0 or 1.
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

std::string caseInsensitiveSortKey(std::string_view text) {
  std::string key(text);
  // For ASCII, default case folding only lowers A to Z and NFD changes nothing, so lowering those
  // letters alone yields the same key.
  if (std::all_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    for (char& c : key) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
  }
  // What the comparison compares: NFD(foldCase(NFD(text))), in UTF-16 code-unit order.
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  if (U_FAILURE(status)) fatal(std::string("ICU NFD: ") + u_errorName(status));
  icu::UnicodeString folded = nfd->normalize(toUnicode(text), status);
  folded.foldCase(U_FOLD_CASE_DEFAULT);
  const icu::UnicodeString decomposed = nfd->normalize(folded, status);
  if (U_FAILURE(status)) fatal(std::string("ICU NFD: ") + u_errorName(status));
  // Each code unit written as UTF-8 writes a code point (surrogates one by one, as CESU-8 does):
  // the bytes then sort as the code units do.
  key.clear();
  // Example: "é" folds and decomposes to 'e' plus U+0301, and U+0301 becomes CC 81. A high
  // surrogate such as D83D becomes ED A0 BD.
  for (int32_t i = 0; i < decomposed.length(); ++i) {
    const char16_t unit = decomposed.charAt(i);
    if (unit < 0x80) {
      key += static_cast<char>(unit);
    } else if (unit < 0x800) {
      key += static_cast<char>(0xC0 | (unit >> 6));
      key += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      key += static_cast<char>(0xE0 | (unit >> 12));
      key += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      key += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return key;
}

std::string foldedForSearch(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  bool pendingSpace = false;
  // Only a word character writes anything. A separator just marks that a space is owed, and only
  // when something precedes it. A space owed at the end is dropped, so "  A--b " gives "a b".
  const auto append = [&](bool wordCharacter, auto&& write) {
    if (!wordCharacter) {
      pendingSpace = !folded.empty();
      return;
    }
    if (pendingSpace) folded += ' ';
    pendingSpace = false;
    write();
  };
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    for (const char c : text) {
      // letter covers lowercase letters and digits; uppercase letters are counted separately and
      // lowered when written.
      const bool letter = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
      const bool upper = c >= 'A' && c <= 'Z';
      append(letter || upper, [&] { folded += upper ? static_cast<char>(c - 'A' + 'a') : c; });
    }
    return folded;
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  if (U_FAILURE(status)) fatal(std::string("ICU NFD: ") + u_errorName(status));
  icu::UnicodeString decomposed = nfd->normalize(toUnicode(text), status);
  decomposed.foldCase(U_FOLD_CASE_DEFAULT);
  decomposed = nfd->normalize(decomposed, status);  // folding can compose again ("ǰ")
  if (U_FAILURE(status)) fatal(std::string("ICU NFD: ") + u_errorName(status));
  for (int32_t i = 0; i < decomposed.length();) {
    const UChar32 scalar = decomposed.char32At(i);
    i += U16_LENGTH(scalar);
    // Combining marks are skipped outright, neither written nor counted as separators, so "e",
    // U+0301, "x" gives "ex".
    if (u_getCombiningClass(scalar) != 0 || u_charType(scalar) == U_NON_SPACING_MARK) continue;
    // Word characters are letters and digits by u_isalnum, plus spacing combining marks that
    // survived the skip above.
    append(u_isalnum(scalar) || u_charType(scalar) == U_COMBINING_SPACING_MARK, [&] {
      char bytes[U8_MAX_LENGTH];
      int32_t length = 0;
      // bytes holds U8_MAX_LENGTH, the most one code point needs in UTF-8.
      U8_APPEND_UNSAFE(bytes, length, scalar);
      folded.append(bytes, static_cast<std::size_t>(length));
    });
  }
  return folded;
}

namespace {
bool isTrimmed(UChar32 scalar, TrimmedCharacters characters) {
  // Tab and space separators are trimmed in both modes; the line breaks below only in
  // whitespacesAndNewlines.
  if (scalar == U'\t' || u_charType(scalar) == U_SPACE_SEPARATOR) return true;
  if (characters == TrimmedCharacters::whitespaces) return false;
  return (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029;
}
}  // namespace

std::string withoutFormatCharacters(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t at = 0; at < length;) {
    const int32_t start = at;
    UChar32 scalar = 0;
    U8_NEXT(text.data(), at, length, scalar);
    // An ill-formed sequence has a negative scalar, so its bytes are always kept.
    if (scalar >= 0 && u_charType(scalar) == U_FORMAT_CHAR) continue;
    kept.append(text.substr(static_cast<size_t>(start), static_cast<size_t>(at - start)));
  }
  return kept;
}

std::string_view trimmed(std::string_view text, TrimmedCharacters characters) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t start = 0;
  // Steps forward over leading trimmed scalars, one UTF-8 sequence at a time.
  while (start < length) {
    int32_t next = start;
    UChar32 scalar;
    U8_NEXT(bytes, next, length, scalar);
    if (!isTrimmed(scalar, characters)) break;
    start = next;
  }
  int32_t end = length;
  while (end > start) {
    int32_t previous = end;
    UChar32 scalar;
    // U8_PREV never steps before start, so the two scans cannot cross. Text that is all trimmed
    // gives an empty view. The result points into text and is valid only while text's bytes are.
    U8_PREV(bytes, start, previous, scalar);
    if (!isTrimmed(scalar, characters)) break;
    end = previous;
  }
  return text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

}  // namespace pellora::platform
