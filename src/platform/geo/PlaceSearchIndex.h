#pragma once
// Searching the geolocation database by name: its places, and its regions and countries (each
// standing, and ranking, as its seat or capital, or else its most populous place). Names are compared folded
// (case and accents ignored). The first words of a query match the start of a name or of one of
// its words; the words after that must each start a word of the place's region or country (or be
// the country's code): "san fr ca" finds San Francisco, California. Proposals come best first: an
// exact name (of 4 characters or more, or followed by further words), then a name that starts with
// the query, then one of whose later words does; within that, places inside the given region
// first, then by population.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/geo/CoordinateRegion.h"
#include "platform/geo/GeolocationDatabase.h"
#include "platform/geo/LocalSearchCompletion.h"
#include "platform/geo/MapItem.h"
#include "platform/geo/RangeMaximum.h"

namespace pellora::platform {

class PlaceSearchIndex {
 public:
  static constexpr std::size_t maximumResults = 10;

  // Keeps a reference to the database, which must outlive the index.
  explicit PlaceSearchIndex(const GeolocationDatabase& database);
  PlaceSearchIndex(const PlaceSearchIndex&) = delete;
  PlaceSearchIndex& operator=(const PlaceSearchIndex&) = delete;

  // At most maximumResults proposals, best first; none for a query without letters or digits.
  std::vector<LocalSearchCompletion> search(std::string_view query, const CoordinateRegion& region) const;
  // The place a proposal of this index stands for; nothing for one this index did not make.
  std::optional<MapItem> mapItem(const LocalSearchCompletion& completion) const;

  std::size_t searchableCount() const { return searchables_.size(); }

 private:
  enum class Kind : std::uint8_t { place, region, country };

  // A place, region or country that can be proposed.
  struct Searchable {
    std::uint32_t place;  // the database place it stands at (for a place, itself)
    float population;     // a region's or country's is that of the place it stands at
    std::uint32_t contextOffset;  // into text_: the folded words that may follow the name
    std::uint32_t contextLength;
    Kind kind;
  };

  // A word start of a searchable's folded name, sorted by the folded text from there to its end.
  struct Key {
    std::uint32_t textOffset;
    std::uint32_t textLength;
    std::uint32_t searchable;
    float latitude, longitude, population;
    bool startsName;
  };

  struct Candidate;

  void addSearchable(Kind kind, std::uint32_t place, double population, std::string_view name,
                     std::pair<std::uint32_t, std::uint32_t> context);
  std::pair<std::uint32_t, std::uint32_t> addText(std::string_view folded);
  std::string_view textAt(std::uint32_t offset, std::uint32_t length) const {
    return std::string_view(text_).substr(offset, length);
  }
  // Offers the names of the block that starts with the query's one word, of length `wordSize`.
  template <class Consider>
  void considerByPopulation(std::span<const Key> names, std::size_t wordSize, const std::vector<Candidate>& best,
                            Consider&& consider) const;
  std::span<const Key> keysStartingWith(const std::vector<Key>& keys, std::string_view word) const;
  // How well the key matches the query's words (lower is better), or nothing.
  std::optional<int> match(const Key& key, std::string_view query, const std::vector<std::size_t>& wordEnds) const;
  std::string title(const Searchable& searchable) const;
  std::string subtitle(const Searchable& searchable) const;

  const GeolocationDatabase& database_;
  std::vector<Searchable> searchables_;
  std::vector<Key> nameKeys_;  // a name's first word
  std::vector<Key> wordKeys_;  // its later words
  RangeMaximum namePopulations_;  // over nameKeys_
  std::string text_;  // folded names and contexts
};

}  // namespace pellora::platform
