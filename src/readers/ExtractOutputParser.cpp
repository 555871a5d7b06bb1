/*
 * Walks one answer line by line, gathering the trimmed value lines under the most recent key line
 * and handing each finished pair to the sink when the next key line arrives. storePair splits a
 * Group:Tag key and sends numbering tags to storeNumberPair instead of the sink. It also records
 * the geocoding values in a Geolocation that lives for the whole pass. After the last line,
 * storeComputedCity turns those values into computedCity and computedSublocation, so they reach
 * the sink last.
 */
#include "readers/ExtractOutputParser.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/geo/PlaceSection.h"
#include "readers/ExtractExchange.h"
#include "catalogue/ExtractText.h"

namespace pellora {
namespace {
struct NumberingTag {
  std::string_view tag, firstKey, secondKey;
};
// Tags whose value is split into two numbers; the tag itself is not stored.
constexpr std::array numberingTags{
    NumberingTag{"TrackNumber", "track", "numTrack"},
    NumberingTag{"Track", "track", "numTrack"},
    NumberingTag{"DiskNumber", "cd", "numCds"},
    NumberingTag{"PartOfSet", "cd", "numCds"},
};

// The reverse-geocoding values remembered while an answer is parsed.
struct Geolocation {
  // cityGroup is set only together with city, so it holds a value whenever city does;
  // storeComputedCity dereferences it on that basis.
  std::optional<std::string> city, cityGroup, subregion, featureCode;
};

// Stores the integer before and after `separator`, then the value itself as the first number.
void storeNumberPair(std::string_view value, const NumberingTag& tag, std::string_view group,
                     const ExtractOutputParser::Sink& store) {
  const auto storeNumber = [&](std::string_view key, std::string_view text) {
    if (const auto number = ExtractText::decimalInteger(text)) store(group, key, std::to_string(*number));
  };
  // Both separators are tried. For example, "3 of 12" under TrackNumber gives track 3 and numTrack
  // 12, and then the whole text is offered once more as track.
  for (const std::string_view separator : {std::string_view(" of "), std::string_view("/")}) {
    const std::size_t at = value.find(separator);
    if (at == std::string_view::npos) continue;
    storeNumber(tag.firstKey, value.substr(0, at));
    storeNumber(tag.secondKey, value.substr(at + separator.size()));
  }
  storeNumber(tag.firstKey, value);
}

// Splits the key into group and tag and stores the pair (or its numbers).
void storePair(std::string_view key, std::string_view value, Geolocation& geolocation,
               const ExtractOutputParser::Sink& store) {
  std::vector<std::string_view> parts;
  // Empty segments are skipped: "EXIF:Make" gives EXIF and Make, and "::Make" gives only Make.
  // With three or more parts the tag stays empty and the group stays generic.
  for (std::size_t start = 0; start <= key.size();) {
    const std::size_t colon = std::min(key.find(':', start), key.size());
    if (colon > start) parts.push_back(key.substr(start, colon - start));
    start = colon + 1;
  }
  std::string_view group = ExtractExchange::genericGroup;
  std::string_view tag;
  if (parts.size() == 1) {
    tag = parts[0];
  } else if (parts.size() == 2) {
    group = parts[0];
    tag = parts[1];
  }
  for (const NumberingTag& numbering : numberingTags) {
    // Matched on the tag alone, in any group; the original pair is never stored.
    if (tag == numbering.tag) return storeNumberPair(value, numbering, group, store);
  }
  store(group, tag, value);
  // A later GeolocationCity in the same answer replaces the earlier one together with its group.
  if (tag == "GeolocationCity") {
    geolocation.city = std::string(value);
    geolocation.cityGroup = std::string(group);
  } else if (tag == "GeolocationSubregion") {
    geolocation.subregion = std::string(value);
  } else if (tag == "GeolocationFeatureCode") {
    geolocation.featureCode = std::string(value);
  }
}

// The proposed city and sub-location of the file's position, as the reverse geocoder names them.
void storeComputedCity(const Geolocation& geolocation, const ExtractOutputParser::Sink& store) {
  if (!geolocation.city) return;
  // A missing subregion or feature code goes to localityOfPlace as empty text. computedCity is
  // stored even when the locality comes back empty.
  const auto text = [](const std::optional<std::string>& value) { return value ? std::string_view(*value) : ""; };
  const platform::PlaceLocality locality =
      platform::localityOfPlace(*geolocation.city, text(geolocation.subregion), text(geolocation.featureCode));
  store(*geolocation.cityGroup, "computedCity", locality.locality);
  if (!locality.subLocality.empty()) store(*geolocation.cityGroup, "computedSublocation", locality.subLocality);
}
}  // namespace

void ExtractOutputParser::parse(std::string_view answer, const Sink& store) {
  std::string currentKey;
  std::string currentValue;
  bool sawValueLine = false;
  Geolocation geolocation;
  ExtractText::forEachLine(answer, [&](std::string_view line) {
    if (line.starts_with(ExtractExchange::keyPrefix)) {
      // A pair whose joined value is empty is dropped. Value lines such as " a " and "b" join as
      // "a\nb".
      if (sawValueLine && !currentValue.empty()) storePair(currentKey, currentValue, geolocation, store);
      currentKey.assign(line.substr(ExtractExchange::keyPrefix.size()));
      currentValue.clear();
      return;
    }
    if (!currentValue.empty()) currentValue += '\n';
    // No line break is added while the value is still empty, so leading blank lines vanish.
    currentValue += ExtractText::trim(line);
    sawValueLine = true;
  });
  storeComputedCity(geolocation, store);
}

}  // namespace pellora
