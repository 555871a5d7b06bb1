/*
 * Implements the shared text helpers on UTF-8 byte strings. Byte-level line-break detection feeds
 * trimming, joining and onOneLine. Number-group expansion takes a byte-wise path for pure ASCII
 * and a grapheme-cluster path otherwise. The duration formatter truncates seconds to whole numbers
 * and builds its text from localized singular and plural pieces.
 */
#include "toolkit/text/TextExtensions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/FilledInNumbers.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/core/UnicodeText.h"

namespace pellora {
namespace {
// The padding target counts characters (grapheme clusters on the non-ASCII path), not bytes.
constexpr size_t numberGroupWidth = 32;

// Only the first code point decides, so a digit followed by combining marks still counts as
// numeric.
bool isNumeric(const std::string& cluster) {
  return platform::numericType(platform::firstScalar(cluster)) != platform::NumericType::none;
}

// Tries breaks of 1, 2 and 3 bytes ending exactly at the end; for text ending in CR LF it finds
// only the LF, and the caller's loop then removes the CR.
size_t lineBreakAtEnd(std::string_view text) {
  for (size_t length : {size_t{1}, size_t{2}, size_t{3}}) {
    if (text.size() >= length && lineBreakLength(text, text.size() - length) == length) return length;
  }
  return 0;
}

std::string trimLineBreaks(std::string_view text) {
  while (size_t length = lineBreakLength(text, 0)) text.remove_prefix(length);
  while (size_t length = lineBreakAtEnd(text)) text.remove_suffix(length);
  return std::string(text);
}

std::string durationText(std::string_view english) {
  return platform::localized(english, "formatAsDaysAndHoursAndMinutes in Commons");
}

// A plural text: the localized format with its "%d" replaced by the number.
std::string durationText(std::string_view englishFormat, int64_t value) {
  return platform::filledInNumbers(durationText(englishFormat), {value});
}

// "1 hour", "5 hours", or nothing for 0 and below.
std::string part(int64_t value, std::string_view singular, std::string_view pluralFormat) {
  if (value == 1) return durationText(singular);
  if (value >= 2) return durationText(pluralFormat, value);
  return {};
}

// Truncation toward zero, held within the range of int64_t (not-a-number counts as 0).
int64_t wholePart(double value) {
  if (std::isnan(value)) return 0;
  // Casting a double outside the range of int64_t is undefined, so values beyond about 9.2e18
  // either way are clamped first.
  if (value >= 9.2e18) return INT64_MAX;
  if (value <= -9.2e18) return INT64_MIN;
  return static_cast<int64_t>(value);
}
}  // namespace

size_t lineBreakLength(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  const unsigned first = byte(at);
  if (first >= 0x0A && first <= 0x0D) return 1;
  if (first == 0xC2 && byte(at + 1) == 0x85) return 2;  // U+0085
  if (first == 0xE2 && byte(at + 1) == 0x80 && (byte(at + 2) == 0xA8 || byte(at + 2) == 0xA9)) return 3;
  return 0;
}

std::string stringByExpandingAllNumberGroups(std::string_view text) {
  // Plain ASCII (most file names and paths): each byte is a character (CR LF, one character,
  // is no digit either), and the numeric characters are 0 to 9.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::string result;
    result.reserve(text.size() + numberGroupWidth);
    for (size_t start = 0; start < text.size();) {
      size_t end = start;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      if (end == start) {
        result += text[start++];
        continue;
      }
      // For example "file7" becomes "file", 31 zeros and "7"; a run of 32 or more digits is copied
      // unchanged.
      if (end - start < numberGroupWidth) result.append(numberGroupWidth - (end - start), '0');
      result.append(text.substr(start, end - start));
      start = end;
    }
    return result;
  }
  std::string result;
  std::string run;
  size_t runLength = 0;
  bool runIsNumeric = false;
  // Pads a numeric run by its length in clusters, appends it and resets the run.
  const auto flush = [&] {
    if (runIsNumeric && runLength < numberGroupWidth) result.append(numberGroupWidth - runLength, '0');
    result += run;
    run.clear();
    runLength = 0;
  };
  for (const auto& cluster : platform::graphemeClusters(text)) {
    const bool numeric = isNumeric(cluster);
    // A run ends where a cluster switches between numeric and not; the first cluster only sets the
    // kind.
    if (runLength > 0 && numeric != runIsNumeric) flush();
    runIsNumeric = numeric;
    run += cluster;
    ++runLength;
  }
  if (runLength > 0) flush();
  return result;
}

std::string withEncodedLineBreaksAndTabs(std::string text) {
  if (text.find_first_of("\n\r\t") == std::string::npos) return text;
  std::string result;
  result.reserve(text.size() + 8);
  for (char c : text) {
    switch (c) {
      case '\n': result += "\\n"; break;
      case '\r': result += "\\r"; break;
      case '\t': result += "\\t"; break;
      default: result += c;
    }
  }
  return result;
}

std::string onOneLine(std::string text) {
  // The length of the control character (C0, DEL, C1) or line break at `at`, 0 when none is there.
  const auto breakLength = [&text](std::size_t at) -> std::size_t {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == 0x7F) return text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    // A two-byte C1 control is recognized by its lead byte and a second byte from 0x80 to 0x9F;
    // the longer line breaks fall through to lineBreakLength.
    if (byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) <= 0x9F &&
        static_cast<unsigned char>(text[at + 1]) >= 0x80) {
      return 2;
    }
    return lineBreakLength(text, at);
  };
  std::size_t at = 0;
  while (at < text.size() && breakLength(at) == 0) ++at;
  if (at == text.size()) return text;
  std::string result(text, 0, at);
  while (at < text.size()) {
    // For example a, CR LF, b, tab, c gives "a b c": the pair and the tab each become one space.
    if (const std::size_t length = breakLength(at)) {
      result += ' ';
      at += length;
    } else {
      result += text[at++];
    }
  }
  return result;
}

std::string asCommaSeparatedString(const std::vector<std::string>& elements) {
  std::string result;
  for (size_t index = 0; index < elements.size(); ++index) {
    if (index > 0) result += ", ";
    // Empty elements still get their separator, so "a", "" and "b" give "a, , b".
    result += trimLineBreaks(elements[index]);
  }
  return result;
}

std::string formatAsDaysAndHoursAndMinutes(double seconds) {
  // Minutes and seconds are truncated separately: 3661 seconds gives 61 minutes, hence "1 hour",
  // "1 minute" and "1 second" joined by spaces.
  const int64_t wholeMinutes = wholePart(seconds / 60.0);
  const int64_t wholeSeconds = wholePart(seconds);
  // From 1440 to 2879 whole minutes the answer is "1 day"; from 2880 on only whole days remain, so
  // 200000 seconds (3333 minutes) gives "2 days".
  if (wholeMinutes >= 1440 && wholeMinutes < 2880) return durationText("1 day");
  if (wholeMinutes >= 2880) return durationText("%d days", wholeMinutes / 1440);

  std::string text;
  for (const auto& piece : {part(wholeMinutes / 60, "1 hour", "%d hours"),
                            part(wholeMinutes % 60, "1 minute", "%d minutes"),
                            part(wholeSeconds % 60, "1 second", "%d seconds")}) {
    // Negative durations give only empty pieces, since part returns nothing below 1, and end as
    // "less than 1 second".
    if (piece.empty()) continue;
    if (!text.empty()) text += ' ';
    text += piece;
  }
  return text.empty() ? durationText("less than 1 second") : text;
}

}  // namespace pellora
