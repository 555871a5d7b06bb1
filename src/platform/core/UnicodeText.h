#pragma once
// Unicode operations on UTF-8 text, through ICU: user-perceived characters (extended grapheme
// clusters), the numeric type of a code point, NFC, and the platform's case-insensitive,
// non-localized comparison. Invalid UTF-8 bytes count as one U+FFFD character each.
#include <string>
#include <string_view>
#include <vector>

namespace pellora::platform {

// The characters that trimming removes: spaces (Unicode space separators) and the tab, or those
// and the line breaks (U+000A to U+000D, U+0085, U+2028, U+2029).
enum class TrimmedCharacters { whitespaces, whitespacesAndNewlines };

// Unicode's Numeric_Type property.
enum class NumericType { none, decimal, digit, numeric };

std::vector<std::string> graphemeClusters(std::string_view text);
size_t graphemeCount(std::string_view text);
// Byte offsets where each grapheme cluster ends (the last one is the text's size).
std::vector<size_t> graphemeEnds(std::string_view text);
// Byte offsets where a line may end when text is wrapped (Unicode line breaking), in order; the
// text's size is the last one.
std::vector<size_t> lineBreakOpportunities(std::string_view text);
// The first code point of `text` (U+FFFD for an invalid start, 0 for empty text).
char32_t firstScalar(std::string_view text);
NumericType numericType(char32_t scalar);
bool isValidUtf8(std::string_view text);
// `text` with each invalid sequence (a maximal ill-formed part, as ICU and the Unicode standard
// cut them) replaced by U+FFFD; the valid parts stay as they are.
std::string withInvalidUtf8Replaced(std::string_view text);
std::string normalizedNFC(std::string_view text);
// Case folded and canonically equivalent forms compare equal; negative, 0 or positive.
int compareCaseInsensitive(std::string_view a, std::string_view b);
// A byte string whose plain (byte) order is the order of compareCaseInsensitive: equal keys for
// texts it finds equal. For sorting many texts with one key each instead of comparing pairs.
std::string caseInsensitiveSortKey(std::string_view text);
// The text as searching compares it: accents and other combining marks dropped (after canonical
// decomposition), case folded, and every run of characters that are neither letters nor digits
// made one space, none at either end ("Saint-Étienne" gives "saint etienne").
std::string foldedForSearch(std::string_view text);
// The text without its format characters (general category Cf: zero-width space, joiner and
// non-joiner, word joiner, byte order mark, soft hyphen, direction marks and the like), which draw
// nothing. Invalid bytes stay as they are.
std::string withoutFormatCharacters(std::string_view text);
// The text without the given characters at either end.
std::string_view trimmed(std::string_view text, TrimmedCharacters characters);

}  // namespace pellora::platform
