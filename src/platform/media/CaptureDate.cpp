/*
 * Finds when a photo or video was captured. exifCaptureDate reads the original date and time
 * together with its offset when one is given, otherwise without an offset, and then adds any
 * sub-second digits. containerCreationDate parses ISO 8601 text taken from container tags,
 * preferring keys in a fixed order.
 */
#include "platform/media/CaptureDate.h"

#include <cctype>

#include "platform/core/DateFormatter.h"
#include "platform/media/ImagePropertyKeys.h"

namespace pellora::platform {
namespace {

const std::string* textOf(const PropertyDictionary& dictionary, std::string_view key) {
  const PropertyValue* value = findProperty(dictionary, key);
  return value ? value->string() : nullptr;
}

bool allDigits(std::string_view text) {
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  // Empty text counts as not digits, so blank sub-seconds add nothing.
  return !text.empty();
}

// Digits of a fraction of a second ("25" is a quarter) as seconds.
double fractionOf(std::string_view digits) {
  // At most nine digits are read, so a value is capped at nanoseconds: "25" gives 0.2 + 0.05 =
  // 0.25 seconds.
  double fraction = 0, scale = 0.1;
  for (const char c : digits.substr(0, 9)) {
    fraction += (c - '0') * scale;
    scale /= 10;
  }
  return fraction;
}

std::optional<Date> isoDate(std::string text) {
  // The fraction of a second goes aside: ICU reads milliseconds at most.
  double fraction = 0;
  // The search starts after the 19 characters of date and time, so only a dot in the seconds part
  // matches.
  const size_t dot = text.find('.', 19);
  if (dot != std::string::npos) {
    size_t end = dot + 1;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    fraction = fractionOf(std::string_view(text).substr(dot + 1, end - dot - 1));
    // Removes the dot and its digits, leaving any offset directly after the seconds as the
    // patterns expect.
    text.erase(dot, end - dot);
  }
  static const auto& withColon = *new DateFormatter(DateFormatter::withPattern("yyyy-MM-dd'T'HH:mm:ssXXX", "en_US_POSIX", "UTC"));
  static const auto& withoutColon = *new DateFormatter(DateFormatter::withPattern("yyyy-MM-dd'T'HH:mm:ssXX", "en_US_POSIX", "UTC"));
  // First an offset with a colon or Z, then one written without a colon.
  auto date = withColon.date(text);
  if (!date) date = withoutColon.date(text);
  if (!date) return std::nullopt;
  return date->addingSeconds(fraction);
}

}  // namespace

std::optional<Date> exifCaptureDate(const PropertyDictionary& exif) {
  const std::string* dateTime = textOf(exif, imageProperty::ExifDateTimeOriginal);
  if (dateTime == nullptr) return std::nullopt;
  const std::string* offset = textOf(exif, imageProperty::ExifOffsetTimeOriginal);
  std::optional<Date> date;
  if (offset != nullptr) {
    static const auto& withOffset = *new DateFormatter(DateFormatter::withPattern("yyyy:MM:dd HH:mm:ssXXX", "en_US_POSIX", "UTC"));
    // The offset is appended with no space, to match the pattern.
    date = withOffset.date(*dateTime + *offset);
  }
  if (!date) {
    // With no zone given, this reads the text in the formatter's default zone; it is used when
    // there is no offset or the text with its offset fails to parse.
    static const auto& local = *new DateFormatter(DateFormatter::withPattern("yyyy:MM:dd HH:mm:ss", "en_US_POSIX"));
    date = local.date(*dateTime);
  }
  if (!date) return std::nullopt;
  const std::string* subSeconds = textOf(exif, imageProperty::ExifSubsecTimeOriginal);
  if (subSeconds == nullptr) return date;
  std::string_view digits = *subSeconds;  // writers pad with spaces
  while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
  // Sub-seconds holding anything other than digits are ignored, and the whole-second date stands.
  return allDigits(digits) ? date->addingSeconds(fractionOf(digits)) : date;
}

std::optional<Date> containerCreationDate(const std::vector<std::pair<std::string, std::string>>& tags) {
  // Keys are the outer loop, so a parsable value under the first key wins wherever it lies among
  // the tags. A value that fails to parse goes on to the next tag of that name.
  for (const char* key : {"com.apple.quicktime.creationdate", "creation_time"}) {
    for (const auto& [name, value] : tags) {
      if (name != key) continue;
      if (auto date = isoDate(value)) return date;
    }
  }
  return std::nullopt;
}

}  // namespace pellora::platform
