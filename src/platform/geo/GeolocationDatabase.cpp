/*
 * Expands a compact stored entry into a place with names by looking its indices up in the string
 * tables. The returned views point into the database, so they last only as long as it does.
 */
#include "platform/geo/GeolocationDatabase.h"

#include <utility>

namespace pellora::platform {

GeolocationDatabase::GeolocationDatabase(std::vector<Entry> entries, std::string names,
                                         std::vector<std::string> countries, std::vector<std::string> regions,
                                         std::vector<std::string> subregions, std::vector<std::string> featureCodes)
    : entries_(std::move(entries)),
      names_(std::move(names)),
      countries_(std::move(countries)),
      regions_(std::move(regions)),
      subregions_(std::move(subregions)),
      featureCodes_(std::move(featureCodes)) {}

std::string_view GeolocationDatabase::at(const std::vector<std::string>& table, std::size_t index) {
  // An index past the table's end yields an empty name rather than an error, so an unknown region,
  // subregion or country reads as empty.
  return index < table.size() ? std::string_view(table[index]) : std::string_view();
}

GeolocationDatabase::Place GeolocationDatabase::place(std::size_t index) const {
  // at() throws std::out_of_range for an index that is not below placeCount().
  const Entry& entry = entries_.at(index);
  const std::string_view country = at(countries_, entry.country);
  const std::string_view featureCode = at(featureCodes_, entry.featureCode);
  // A country entry such as "FRFrance" splits into the code "FR" and the name "France"; an entry
  // of two bytes or fewer has an empty name.
  return Place{
      .name = std::string_view(names_).substr(entry.nameOffset, entry.nameLength),
      .region = at(regions_, entry.region),
      .subregion = at(subregions_, entry.subregion),
      .countryCode = country.substr(0, 2),
      .country = country.size() > 2 ? country.substr(2) : std::string_view(),
      .featureCode = featureCode.empty() ? std::string_view("Other") : featureCode,
      .population = entry.population,
      .coordinate = entry.coordinate,
  };
}

}  // namespace pellora::platform
