/*
 * Turns coordinate text into signed degrees and signed degrees into text. A single coordinate is
 * read as degrees-minutes-seconds, then as degrees and decimal minutes, then as a decimal with a
 * direction letter, and last as a plain number. A pair is split at a comma into latitude and
 * longitude. The three patterns are compiled once, in the shared helper's constructor, and the
 * parsers match against them. Formatting rounds the minute and second fields and carries a field
 * that rounds up to 60 into the field before it. Reverse geocoding goes through a handler that its
 * own callback keeps alive until the answer arrives.
 */
#include "location/LocationHelper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "catalogue/CoordinateText.h"
#include "location/DecimalText.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/UnicodeText.h"

namespace pellora {

namespace {

using platform::TrimmedCharacters;
using platform::doubleFromText;
using platform::trimmed;

// The patterns are fixed text, so a failure here ends the program instead of leaving a helper that
// can match nothing.
platform::RegularExpression compile(std::string_view pattern) {
  std::string error;
  auto compiled = platform::RegularExpression::make(pattern, &error);
  if (!compiled) platform::fatal("coordinate pattern does not compile: " + error, "LocationHelper");
  return std::move(*compiled);
}

// ASCII letters only; any other byte is returned as it is.
char upper(char letter) { return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter; }

// N and S name a latitude's hemisphere, E and W a longitude's (in any case).
bool isLetterOfAxis(char letter, bool isLatitude) {
  // Case does not matter: 'n' and 'N' both name a latitude.
  const char named = upper(letter);
  return isLatitude ? named == 'N' || named == 'S' : named == 'E' || named == 'W';
}

// Zero and -0.0 are not below zero, so they get "N" or "E".
std::string hemisphereLetter(double coordinate, bool isLatitude) {
  if (isLatitude) return coordinate < 0 ? "S" : "N";
  return coordinate < 0 ? "W" : "E";
}

// Degrees as whole numbers are only meaningful within a turn or so.
bool isFormattable(double coordinate) { return std::isfinite(coordinate) && std::fabs(coordinate) <= 360; }

// Example: fixed(5.25, 3) is "5.250". The values formatted here are below 60, far within the
// buffer.
std::string fixed(double value, int precision) {
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
  return std::string(buffer, result.ptr);
}

// The fraction digits of DMS seconds and DMM minutes: their last digit is worth less than 0.5e-6
// degrees (0.0005" and 0.000005' are 1.4e-7 and 0.8e-7 degrees), so that a copied text reads back
// as the position it was made from at the six decimals the editor writes and compares.
constexpr int secondsDigits = 3;
// Five fraction digits for minutes against three for seconds: a minute is worth 60 seconds, so the
// last digit is worth about the same in both.
constexpr int minutesDigits = 5;

// A field below 60 that its rounding took up to 60.
bool reachesSixty(std::string_view written) { return written.starts_with("60"); }

// Only A to Z are lowered; bytes outside ASCII are kept as they are.
std::string lowercasedASCII(std::string_view text) {
  std::string lowered(text);
  for (char& character : lowered) {
    if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
  }
  return lowered;
}

// "0x10": the C library reads it as 16, but nobody types a coordinate in hexadecimal.
bool isHexadecimal(std::string_view text) {
  // The sign is stripped first, so "-0x1A" is refused as well as "0x1A".
  if (text.starts_with('+') || text.starts_with('-')) text.remove_prefix(1);
  return text.starts_with("0x") || text.starts_with("0X");
}

// Minutes and seconds count up to 59 (and a fraction); 60 or more is a typing error, never a carry.
bool isBelowSixty(double value) { return value < 60; }

// Splits at every comma.
std::vector<std::string_view> commaSeparatedParts(std::string_view text) {
  // Empty parts are kept: "1," gives "1" and "", and "1,2,3" gives three parts, which the pair
  // parser then refuses.
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', start)) {
    parts.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  // The text after the last comma, or the whole text when there is none, is always the final part.
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

// Only S and W negate; an empty letter becomes a space and keeps the sign. Example:
// hemispheric(10.5, "s") is {-10.5, 'S'}. The magnitude is used as given, so a negative value with
// N stays negative.
LocationHelper::Hemispheric LocationHelper::hemispheric(double magnitude, std::string_view letter) {
  const char named = upper(letter.empty() ? ' ' : letter.front());
  return {named == 'S' || named == 'W' ? -magnitude : magnitude, named};
}

LocationHelper& LocationHelper::shared() {
  static LocationHelper* const helper = new LocationHelper();
  return *helper;
}

// Degrees and minutes may be separated by a degree sign or a space, minutes and seconds by an
// apostrophe or a space; the quote after the seconds is optional, and a letter is required in
// every pattern. Only the direction pattern allows a sign.
LocationHelper::LocationHelper()
    : dmsPattern(compile(R"re(^\s*([0-9]+)[° ]\s*([0-9]+)[' ]\s*([0-9]+(?:\.[0-9]+)?)"?\s*([NSEWnsew])\s*$)re")),
      dmmPattern(compile(R"re(^\s*([0-9]+)[° ]\s*([0-9]+(?:\.[0-9]+)?)[' ]\s*([NSEWnsew])\s*$)re")),
      directionPattern(compile(R"re(^\s*([+-]?\d+(?:\.\d+)?)\s*([NSEWnsew])\s*$)re")) {}

std::optional<LocationHelper::Hemispheric> LocationHelper::readDMS(std::string_view text) const {
  // Groups are counted from 1; group 0 is the whole match.
  const auto groups = dmsPattern.firstMatch(text);
  if (!groups) return std::nullopt;
  const auto degrees = doubleFromText((*groups)[1]);
  const auto minutes = doubleFromText((*groups)[2]);
  const auto seconds = doubleFromText((*groups)[3]);
  if (!degrees || !minutes || !seconds) return std::nullopt;
  // Example: 10°60'0"N is refused, not read as 11 degrees.
  if (!isBelowSixty(*minutes) || !isBelowSixty(*seconds)) return std::nullopt;
  // Example: 48°51'24"N is 48 + 51/60 + 24/3600 = 48.856666…; with S it would be -48.856666….
  return hemispheric(*degrees + *minutes / 60 + *seconds / 3600, (*groups)[4]);
}

std::optional<LocationHelper::Hemispheric> LocationHelper::readDMM(std::string_view text) const {
  const auto groups = dmmPattern.firstMatch(text);
  if (!groups) return std::nullopt;
  const auto degrees = doubleFromText((*groups)[1]);
  const auto minutes = doubleFromText((*groups)[2]);
  // Example: 48°51.4'S is -(48 + 51.4/60) = -48.856666….
  if (!degrees || !minutes || !isBelowSixty(*minutes)) return std::nullopt;
  return hemispheric(*degrees + *minutes / 60, (*groups)[3]);
}

// The letter is dropped; its sign is already in the value.
std::optional<double> LocationHelper::parseDMS(std::string_view text) const {
  const auto read = readDMS(text);
  return read ? std::optional(read->value) : std::nullopt;
}

std::optional<double> LocationHelper::parseDMM(std::string_view text) const {
  const auto read = readDMM(text);
  return read ? std::optional(read->value) : std::nullopt;
}

std::optional<LocationHelper::Hemispheric> LocationHelper::parseDecimalDegreesWithDirection(std::string_view text) const {
  const auto groups = directionPattern.firstMatch(text);
  if (!groups) return std::nullopt;
  const auto number = doubleFromText((*groups)[1]);
  if (!number) return std::nullopt;
  // The number's own sign is dropped, so the letter alone decides: "-12.5 E" is 12.5 and "12.5 W"
  // is -12.5.
  return hemispheric(std::fabs(*number), (*groups)[2]);
}

std::optional<double> LocationHelper::parseSingleCoordinate(std::string_view text, bool isLatitude,
                                                            Letters letters) const {
  const std::string_view trimmedText = trimmed(text, TrimmedCharacters::whitespaces);
  auto read = readDMS(trimmedText);
  if (!read) read = readDMM(trimmedText);
  if (!read) read = parseDecimalDegreesWithDirection(trimmedText);
  if (read) {
    // With byAxis, "10 E" is refused as a latitude; with any other letters value the letter is not
    // checked against the axis. Plain numbers carry no letter and never reach this check.
    if (letters == Letters::byAxis && !isLetterOfAxis(read->letter, isLatitude)) return std::nullopt;
    return read->value;
  }
  // Refused here because a hexadecimal text would otherwise reach the plain-number reading.
  if (isHexadecimal(trimmedText)) return std::nullopt;
  // Text with no letter: "48.85" is 48.85, and what doubleFromText refuses gives no value.
  return doubleFromText(trimmedText);
}

LocationHelper::ParsedCoordinates LocationHelper::parseCoordinateString(std::string_view text, Letters letters) const {
  // Only whitespace is trimmed here; newlines are trimmed by parseCoordinateFields before it calls
  // this.
  const std::string_view trimmedText = trimmed(text, TrimmedCharacters::whitespaces);
  const auto parts = commaSeparatedParts(trimmedText);
  // Example: "48.85, 2.35" gives latitude 48.85 and longitude 2.35. A decimal comma such as "48,5"
  // is split the same way, as 48 and 5.
  if (parts.size() == 2) {
    return {parseSingleCoordinate(trimmed(parts[0], TrimmedCharacters::whitespaces), true, letters),
            parseSingleCoordinate(trimmed(parts[1], TrimmedCharacters::whitespaces), false, letters)};
  }
  // A text with no comma is read as a latitude only.
  if (parts.size() == 1) return {parseSingleCoordinate(trimmedText, true, letters), std::nullopt};
  return {};
}

LocationHelper::ParsedCoordinates LocationHelper::parseCoordinateFields(std::string_view latitudeInput,
                                                                        std::string_view longitudeInput,
                                                                        Letters letters) const {
  const std::string_view latitudeText = trimmed(latitudeInput, TrimmedCharacters::whitespacesAndNewlines);
  const std::string_view longitudeText = trimmed(longitudeInput, TrimmedCharacters::whitespacesAndNewlines);
  // A whole pair pasted into either field is taken first, latitude field before longitude field.
  for (const std::string_view field : {latitudeText, longitudeText}) {
    if (field.empty()) continue;
    const auto pair = parseCoordinateString(field, letters);
    if (pair.latitude && pair.longitude) return pair;
  }
  // Otherwise the fields are joined and an empty one becomes 0: latitude "48.85" with an empty
  // longitude is read as "48.85, 0", giving {48.85, 0}. A field holding a comma that failed as a
  // pair makes the joined text split into more than two parts, so the result has neither value.
  const std::string joined = std::string(latitudeText.empty() ? "0" : latitudeText) + ", " +
                             std::string(longitudeText.empty() ? "0" : longitudeText);
  return parseCoordinateString(joined, letters);
}

std::optional<LocationHelper::Coordinate> LocationHelper::coordinateFromDD(std::string_view latitudeString,
                                                                           std::string_view longitudeString) const {
  const auto latitude = doubleFromText(latitudeString);
  const auto longitude = doubleFromText(longitudeString);
  // Both numbers are required; neither is checked against a range.
  if (!latitude || !longitude) {
    platform::debugLog("Invalid latitude or longitude string.");
    return std::nullopt;
  }
  return Coordinate{*latitude, *longitude};
}

std::optional<LocationHelper::Coordinate> LocationHelper::createCLLocationCoordinate2DFrom(
    std::string_view latitude, std::string_view longitude, std::string_view latitudeRef,
    std::string_view longitudeRef) const {
  const auto latitudeValue = doubleFromText(latitude);
  const auto longitudeValue = doubleFromText(longitude);
  if (!latitudeValue || !longitudeValue) return std::nullopt;
  // Stored values may already be signed; the reference alone says which hemisphere.
  const auto signedBy = [](double value, std::string_view reference, const char* positiveLetter,
                           const char* positiveWord, const char* negativeLetter,
                           const char* negativeWord) -> std::optional<double> {
    const std::string word = lowercasedASCII(reference);
    if (word == positiveLetter || word == positiveWord) return std::fabs(value);
    if (word == negativeLetter || word == negativeWord) return -std::fabs(value);
    return std::nullopt;
  };
  const auto signedLatitude = signedBy(*latitudeValue, latitudeRef, "n", "north", "s", "south");
  // An unknown or empty reference on either axis gives no coordinate at all.
  if (!signedLatitude) return std::nullopt;
  const auto signedLongitude = signedBy(*longitudeValue, longitudeRef, "e", "east", "w", "west");
  if (!signedLongitude) return std::nullopt;
  return Coordinate{*signedLatitude, *signedLongitude};
}

// A field of minutes or seconds written rounded may reach 60 ("59.996" with two decimals is
// "60.00"): it is then written as 0 and carries one into the field before it, so that no field
// ever reads 60 (10.1 is 10°6'0.00", never 10°5'60.00").
std::string LocationHelper::formatToDMS(double coordinate, bool isLatitude) const {
  // NaN, infinities and values beyond 360 degrees give an empty text.
  if (!isFormattable(coordinate)) return "";
  // Truncation goes toward zero, so a negative coordinate splits like its magnitude and its sign
  // shows only in the letter.
  const double wholeDegrees = std::trunc(coordinate);
  const double minutesExact = std::fabs(coordinate - wholeDegrees) * 60;
  int degrees = static_cast<int>(std::fabs(wholeDegrees));
  int minutes = static_cast<int>(std::trunc(minutesExact));
  // Example: 10.1 is stored a little below 10.1, so minutesExact is about 5.99999999999998 and
  // minutes is 5; the seconds are about 59.9999999999987, which rounds to "60.000".
  std::string seconds = fixed((minutesExact - minutes) * 60, secondsDigits);
  if (reachesSixty(seconds)) {
    seconds = fixed(0, secondsDigits);
    ++minutes;
  }
  // Reached only after a carry from the seconds: 59 minutes and 59.9996 seconds becomes 60
  // minutes, then 0 minutes and one more degree.
  if (minutes == 60) {
    minutes = 0;
    ++degrees;
  }
  return std::to_string(degrees) + "°" + std::to_string(minutes) + "'" + seconds + "\"" +
         hemisphereLetter(coordinate, isLatitude);
}

std::string LocationHelper::formatToDMM(double coordinate, bool isLatitude) const {
  if (!isFormattable(coordinate)) return "";
  const double wholeDegrees = std::trunc(coordinate);
  int degrees = static_cast<int>(std::fabs(wholeDegrees));
  std::string minutes = fixed(std::fabs(coordinate - wholeDegrees) * 60, minutesDigits);
  // Example: 12.99999999 gives minutes of about 59.9999994, written "60.00000", so the text
  // becomes 13°0.00000' with its letter.
  if (reachesSixty(minutes)) {
    minutes = fixed(0, minutesDigits);
    ++degrees;
  }
  return std::to_string(degrees) + "°" + minutes + "'" + hemisphereLetter(coordinate, isLatitude);
}

std::string LocationHelper::formatToNormalizedDecimal(double coordinate) const {
  return normalizedCoordinateText(coordinate);
}

// Cuts rather than rounds: "48.8566" with after = 2 is "48.85…". A negative `after` keeps no
// digits, e.g. "1.25" becomes "1.…".
std::string LocationHelper::truncateDecimalString(std::string_view text, int after) const {
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos) return std::string(text);
  // Counted in characters, so a cut never splits one.
  const auto fraction = platform::graphemeClusters(text.substr(point + 1));
  const std::size_t keep = static_cast<std::size_t>(std::max(after, 0));
  // Returned unchanged, with no ellipsis, when nothing would be cut; a text with no point is
  // likewise returned unchanged.
  if (fraction.size() <= keep) return std::string(text);
  std::string result(text.substr(0, point + 1));
  for (std::size_t index = 0; index < keep; ++index) result += fraction[index];
  return result + "…";
}

std::optional<std::pair<std::string, std::string>> LocationHelper::addPlusOrMinusToValues(
    std::string_view latitude, std::string_view longitude) const {
  const auto latitudeValue = doubleFromText(latitude);
  const auto longitudeValue = doubleFromText(longitude);
  if (!latitudeValue || !longitudeValue) return std::nullopt;
  // Zero and positive values get a leading "+"; a negative one keeps the minus of its own text.
  const auto withSign = [](double value) {
    if (value == 0) value = 0;  // -0.0 has no hemisphere: "+0.0", never "+-0.0"
    const std::string text = shortestDecimalText(value);
    return value < 0 ? text : "+" + text;
  };
  return std::pair(withSign(*latitudeValue), withSign(*longitudeValue));
}

// The callback holds a shared pointer to this handler, so the handler and its geocoder stay alive
// until the callback has run; this needs the handler to be owned by a shared_ptr, as
// retrieveLocationDescription makes it.
void LocationHelper::LocationRetrievalHandler::reverseGeocode(Coordinate location, PlacemarksClosure closure) {
  geocoder.reverseGeocodeLocation(
      location, [self = shared_from_this(), closure = std::move(closure)](const std::vector<Placemark>& placemarks) {
        closure(placemarks);
      });
}

void LocationHelper::retrieveLocationDescription(Coordinate coordinate, PlacemarksClosure closure) const {
  // The temporary pointer ends with this statement; from then on the handler lives on only through
  // the pointer its callback captured.
  std::make_shared<LocationRetrievalHandler>()->reverseGeocode(coordinate, std::move(closure));
}

}  // namespace pellora
