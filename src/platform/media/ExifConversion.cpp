// Exif, TIFF and GPS values in the shapes image-property users expect: texts, numbers, lists of
// numbers, and GPS coordinates as positive decimal degrees beside their hemisphere references.
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>

#include "platform/media/ExivConversion.h"
#include "platform/media/ImagePropertyKeys.h"
#include "platform/media/LibraryLogs.h"

namespace pellora::platform::exiv {
namespace {

// The index-th element as a double, or none when its denominator is 0, so 1/0 never becomes
// infinity. For example, 72/1 gives 72.0.
std::optional<double> rationalAt(const Exiv2::Exifdatum& datum, long index) {
  const Exiv2::Rational value = datum.toRational(index);
  if (value.second == 0) return std::nullopt;
  return static_cast<double>(value.first) / static_cast<double>(value.second);
}

// Reads an element by its stored type: rationals through rationalAt, TIFF floats and doubles only
// when finite, and every other type through toLong widened to double.
std::optional<double> numberAt(const Exiv2::Exifdatum& datum, long index) {
  switch (datum.typeId()) {
    case Exiv2::unsignedRational:
    case Exiv2::signedRational: return rationalAt(datum, index);
    case Exiv2::tiffFloat:
    case Exiv2::tiffDouble: {
      const double value = datum.value().toFloat(index);
      return std::isfinite(value) ? std::optional(value) : std::nullopt;
    }
    default: return static_cast<double>(datum.toLong(index));
  }
}

// Integer types whose elements numbers() keeps as int64 instead of double; tiffIfd is one of them.
bool isWholeNumberType(Exiv2::TypeId type) {
  switch (type) {
    case Exiv2::unsignedByte:
    case Exiv2::unsignedShort:
    case Exiv2::unsignedLong:
    case Exiv2::signedByte:
    case Exiv2::signedShort:
    case Exiv2::signedLong:
    case Exiv2::tiffIfd: return true;
    default: return false;
  }
}

// The types degrees() and resolutionInDpi accept, and whose elements numbers() reads through
// numberAt.
bool isFractionType(Exiv2::TypeId type) {
  return type == Exiv2::unsignedRational || type == Exiv2::signedRational || type == Exiv2::tiffFloat ||
         type == Exiv2::tiffDouble;
}

// Only NULs are cut; spaces inside or after the comment text stay.
std::string withoutTrailingNuls(std::string text) {
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

// ASCII values as cameras pad them ("RICOH      "): without trailing spaces and NULs.
std::string withoutTrailingPadding(std::string text) {
  while (!text.empty() && (text.back() == '\0' || text.back() == ' ')) text.pop_back();
  return text;
}

// Numbers: one value as a number, several as a list; whole-number types stay whole.
std::optional<PropertyValue> numbers(const Exiv2::Exifdatum& datum) {
  const long count = datum.count();
  // An empty datum gives no value, not an empty list.
  if (count <= 0) return std::nullopt;
  PropertyValue::Array values;
  for (long i = 0; i < count; ++i) {
    // The test depends only on the datum, so every element of one datum takes the same path.
    if (isWholeNumberType(datum.typeId())) {
      values.emplace_back(static_cast<int64_t>(datum.toLong(i)));
    } else {
      const auto value = numberAt(datum, i);
      // One unreadable element, such as a zero denominator or a non-finite float, drops the whole
      // datum, so a list never has gaps.
      if (!value) return std::nullopt;
      values.emplace_back(*value);
    }
  }
  // A single value is returned alone: an ISO speed of 200 is the integer 200, not [200].
  if (count == 1) return values.front();
  return PropertyValue(std::move(values));
}

// A version given as four digit characters ("0232") becomes the numbers 2, 3, 2.
std::optional<PropertyValue> versionNumbers(const Exiv2::Exifdatum& datum) {
  // Any other length gives no value.
  if (datum.count() != 4) return std::nullopt;
  int digits[4];
  for (long i = 0; i < 4; ++i) {
    const long character = datum.toLong(i);
    // A non-digit character gives no value.
    if (character < '0' || character > '9') return std::nullopt;
    digits[i] = static_cast<int>(character - '0');
  }
  // The first two digits form one number: "0232" gives 0 × 10 + 2 = 2, then 3 and 2, so [2, 3, 2].
  // "0100" gives [1, 0, 0].
  return PropertyValue(PropertyValue::Array{digits[0] * 10 + digits[1], digits[2], digits[3]});
}

std::optional<PropertyValue> undefinedValue(const Exiv2::Exifdatum& datum) {
  // For comment-typed values the text comes from exiv2's comment() reading, and only trailing NULs
  // are cut.
  if (const auto* comment = dynamic_cast<const Exiv2::CommentValue*>(&datum.value())) {
    return PropertyValue(withoutTrailingNuls(comment->comment()));
  }
  const std::string name = datum.tagName();
  if (name == "ExifVersion" || name == "FlashpixVersion") return versionNumbers(datum);
  // These tags become one integer, read from their first element.
  if (name == "SceneType" || name == "FileSource") return PropertyValue(static_cast<int64_t>(datum.toLong(0)));
  // Each byte becomes a list entry, so 1, 2, 3, 0 gives [1, 2, 3, 0].
  if (name == "ComponentsConfiguration") return numbers(datum);
  // Any other undefined tag is handed over as its raw bytes; an empty value skips the copy and
  // gives empty data.
  PropertyValue::Data bytes(static_cast<size_t>(datum.size()));
  if (!bytes.empty()) datum.copy(bytes.data(), Exiv2::invalidByteOrder);
  return PropertyValue(std::move(bytes));
}

std::optional<PropertyValue> convert(const Exiv2::Exifdatum& datum) {
  const Exiv2::TypeId type = datum.typeId();
  if (type == Exiv2::asciiString || type == Exiv2::string) return PropertyValue(withoutTrailingPadding(datum.toString()));
  // Undefined and comment types go through undefinedValue.
  if (type == Exiv2::undefined || type == Exiv2::comment) return undefinedValue(datum);
  if (isWholeNumberType(type) || isFractionType(type)) return numbers(datum);
  // Any other type gives none, and addExifDictionaries then leaves the tag out.
  return std::nullopt;
}

// Degrees, minutes and seconds as positive decimal degrees.
std::optional<PropertyValue> degrees(const Exiv2::Exifdatum& datum) {
  // Exactly three fractions are needed; an integer or shorter value gives none.
  if (datum.count() != 3 || !isFractionType(datum.typeId())) return std::nullopt;
  double parts[3];
  for (long i = 0; i < 3; ++i) {
    const auto part = numberAt(datum, i);
    if (!part) return std::nullopt;
    parts[i] = *part;
  }
  // 40/1, 26/1, 46/1 gives 40 + 26/60 + 46/3600 ≈ 40.4461. fabs drops any sign, so the hemisphere
  // comes only from the Ref tags, which take the general path.
  return PropertyValue(std::fabs(parts[0] + parts[1] / 60.0 + parts[2] / 3600.0));
}

// Hours, minutes and seconds (UTC) as "HH:mm:ss", with the seconds' fraction when there is one.
std::optional<PropertyValue> timeStamp(const Exiv2::Exifdatum& datum) {
  if (datum.count() != 3) return std::nullopt;
  double parts[3];
  for (long i = 0; i < 3; ++i) {
    const auto part = numberAt(datum, i);
    // Each part must be in [0, 100), which keeps every field within two integer digits and the int
    // casts in range.
    if (!part || *part < 0 || *part >= 100) return std::nullopt;
    parts[i] = *part;
  }
  char text[32];
  // Whole seconds: 14, 5, 30 gives "14:05:30". Fractional seconds use width 5 with two decimals:
  // 5.25 gives "14:05:05.25".
  if (parts[2] == std::trunc(parts[2])) {
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(parts[0]), static_cast<int>(parts[1]),
                  static_cast<int>(parts[2]));
  } else {
    std::snprintf(text, sizeof text, "%02d:%02d:%05.2f", static_cast<int>(parts[0]), static_cast<int>(parts[1]),
                  parts[2]);
  }
  return PropertyValue(std::string(text));
}

std::optional<PropertyValue> convertGps(const Exiv2::Exifdatum& datum) {
  const std::string name = datum.tagName();
  // Position and destination coordinates both become positive degrees.
  if (name == "GPSLatitude" || name == "GPSLongitude" || name == "GPSDestLatitude" || name == "GPSDestLongitude") {
    return degrees(datum);
  }
  if (name == "GPSTimeStamp") return timeStamp(datum);
  if (name == "GPSVersionID") return numbers(datum);
  // Every other GPS tag takes the general path, so a Ref letter comes through as text without its
  // padding.
  return convert(datum);
}

}  // namespace

void prepare() {
  static std::once_flag once;
  // call_once makes concurrent first callers wait until the set-up has run once, and later calls
  // return at once.
  std::call_once(once, [] {
    Exiv2::XmpParser::initialize();
    routeExivLogToDebugLog();
    Exiv2::enableBMFF(true);
  });
}

void addExifDictionaries(const Exiv2::ExifData& exif, PropertyDictionary& properties) {
  PropertyDictionary photo, image, gps;
  // Each datum goes to one dictionary by exiv2 group; any other group is skipped. A repeated tag
  // name keeps its last value.
  for (const auto& datum : exif) {
    const std::string group = datum.groupName();
    // An exception while converting one datum drops only that datum, and the loop goes on.
    try {
      if (group == "Photo") {
        if (auto value = convert(datum)) photo.insert_or_assign(datum.tagName(), std::move(*value));
      } else if (group == "Image") {
        if (auto value = convert(datum)) image.insert_or_assign(datum.tagName(), std::move(*value));
      } else if (group == "GPSInfo") {
        if (auto value = convertGps(datum)) gps.insert_or_assign(datum.tagName(), std::move(*value));
      }
    } catch (const std::exception&) {
      // A value exiv2 cannot convert is left out, like any value of an unexpected kind.
    }
  }
  // Empty dictionaries are not added, and an existing entry under the same key is replaced.
  if (!photo.empty()) properties.insert_or_assign(std::string(imageProperty::ExifDictionary), std::move(photo));
  if (!image.empty()) properties.insert_or_assign(std::string(imageProperty::TIFFDictionary), std::move(image));
  if (!gps.empty()) properties.insert_or_assign(std::string(imageProperty::GPSDictionary), std::move(gps));
}

std::optional<double> resolutionInDpi(const Exiv2::ExifData& exif, const char* resolutionKey) {
  const auto resolution = exif.findKey(Exiv2::ExifKey(resolutionKey));
  if (resolution == exif.end() || resolution->count() < 1 || !isFractionType(resolution->typeId())) {
    return std::nullopt;
  }
  const auto value = rationalAt(*resolution, 0);
  // A zero or negative resolution gives none.
  if (!value || *value <= 0) return std::nullopt;
  const auto unit = exif.findKey(Exiv2::ExifKey("Exif.Image.ResolutionUnit"));
  // With no ResolutionUnit the code 2 (inches) is assumed, so 72/1 alone gives 72 dpi.
  const long unitCode = unit == exif.end() || unit->count() < 1 ? 2 : unit->toLong(0);
  if (unitCode == 2) return *value;         // inches
  // Dots per centimetre become dots per inch: 118.11 × 2.54 ≈ 300. Any other unit code gives none.
  if (unitCode == 3) return *value * 2.54;  // centimetres
  return std::nullopt;
}

}  // namespace pellora::platform::exiv
