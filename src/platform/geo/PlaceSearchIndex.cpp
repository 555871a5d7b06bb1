/*
 * Builds one searchable entry for each place, region and country whose name folds to something,
 * each pointing at a database place. Each entry gets a key at every word start of its folded name,
 * kept in two sorted arrays over one shared text buffer. search folds the query, takes the block
 * of keys that start with its first word, scores each through match, and keeps the best candidates
 * in order. For a one-word query, name keys are visited most populous first through RangeMaximum,
 * so the scan can stop early. Each completion carries its entry's index, which mapItem turns back
 * into a map item.
 */
#include "platform/geo/PlaceSearchIndex.h"

#include <algorithm>
#include <map>
#include <queue>

#include "platform/core/UnicodeText.h"

namespace pellora::platform {

namespace {
// Lower is better: Candidate::betterThan compares kinds with <, so exactName (0) beats namePrefix
// (1), which beats wordPrefix (2).
enum MatchKind { exactName, namePrefix, wordPrefix };

// A name typed this short may still be growing ("par" on its way to "paris"): it counts as an
// exact name only when further words follow it.
constexpr std::size_t shortestExactName = 4;

// How many names are taken by population before the rest are all looked at (when few lie in the
// map's region, taking them by population would cost more than looking at them all).
constexpr std::size_t populationOrderLimit = 200;

std::size_t characterCount(std::string_view text) {
  // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte letter counts
  // once and the threshold is in characters, not bytes.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// A key that starts with the name part of a query: is it the whole name, its start, or a later word's?
int kindOfMatch(bool startsName, bool wholeName, bool complete) {
  // A key at a later word can only give wordPrefix, however fully it matches.
  if (!startsName) return wordPrefix;
  // Query "paris" on key "paris" is exactName; "par" on key "par" is only namePrefix, since three
  // characters are not complete; "par" on "paris" is namePrefix.
  return wholeName && complete ? exactName : namePrefix;
}

constexpr std::string_view seatOfRegion = "PPLA";
constexpr std::string_view capital = "PPLC";

// Whether `word` starts one of the words of the folded text.
bool startsAWord(std::string_view text, std::string_view word) {
  // Searching resumes after each hit, so "ca" inside "jamaica" does not hide "canada" later in the
  // same text.
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    if (at == 0 || text[at - 1] == ' ') return true;
  }
  return false;
}

// Leaves out the separator when either side is empty, so a place with no region gets just its
// country.
std::string joined(std::string_view first, std::string_view second) {
  if (first.empty()) return std::string(second);
  if (second.empty()) return std::string(first);
  return std::string(first) + ", " + std::string(second);
}

// Where a region or country stands: at its seat (or capital) when it has one, else at its most
// populous place. It ranks as that place does, just after it.
struct Area {
  std::uint32_t place = 0;
  bool found = false;
  bool placeIsSeat = false;
  double population = 0;

  void add(std::uint32_t index, double populationOfPlace, bool isSeat) {
    // The first place seen is taken; after that a seat replaces a non-seat whatever its
    // population, a non-seat never replaces a seat, and among equals only a strictly larger
    // population wins, so ties keep the lower index.
    if (!found || (isSeat && !placeIsSeat) || (isSeat == placeIsSeat && populationOfPlace > population)) {
      place = index;
      found = true;
      placeIsSeat = isSeat;
      population = populationOfPlace;
    }
  }
};
}  // namespace

struct PlaceSearchIndex::Candidate {
  int kind;
  bool inside;
  float population;
  std::uint32_t searchable;

  // Order: kind, then inside the region, then larger population, then lower searchable index. Two
  // candidates for different searchables therefore never tie. A region added after its place, with
  // the same population, ranks just after it.
  bool betterThan(const Candidate& other) const {
    if (kind != other.kind) return kind < other.kind;
    if (inside != other.inside) return inside;
    if (population != other.population) return population > other.population;
    return searchable < other.searchable;
  }
};

PlaceSearchIndex::PlaceSearchIndex(const GeolocationDatabase& database) : database_(database) {
  // Keyed by region and country ids together, so one region id in two countries stays two regions.
  // Only places with a non-empty region or country name count.
  std::map<std::pair<std::uint16_t, std::uint8_t>, Area> regions;
  std::map<std::uint8_t, Area> countries;
  for (std::uint32_t index = 0; index < database.placeCount(); ++index) {
    const auto& entry = database.entries()[index];
    const auto place = database.place(index);
    if (!place.region.empty()) {
      regions[{entry.region, entry.country}].add(index, entry.population, place.featureCode == seatOfRegion);
    }
    if (!place.country.empty()) {
      countries[entry.country].add(index, entry.population, place.featureCode == capital);
    }
  }

  // The words that may follow a name: a place's region and country, a region's country.
  std::map<std::pair<std::uint16_t, std::uint8_t>, std::pair<std::uint32_t, std::uint32_t>> placeContexts;
  // Keyed by country alone: every region of a country shares one copy of the country words in
  // text_, as placeContexts shares one per region and country.
  std::map<std::uint8_t, std::pair<std::uint32_t, std::uint32_t>> regionContexts;
  const auto countryWords = [&](const GeolocationDatabase::Place& place) {
    // Name then code, so either "united" or "us" may follow a name.
    return foldedForSearch(place.country) + " " + foldedForSearch(place.countryCode);
  };
  for (std::uint32_t index = 0; index < database.placeCount(); ++index) {
    const auto& entry = database.entries()[index];
    const auto place = database.place(index);
    auto context = placeContexts.find({entry.region, entry.country});
    if (context == placeContexts.end()) {
      const std::string words = foldedForSearch(place.region) + " " + countryWords(place);
      // The context text is stored once per region and country pair; later places of the pair
      // reuse its offset and length.
      context = placeContexts.emplace(std::pair(entry.region, entry.country), addText(words)).first;
    }
    addSearchable(Kind::place, index, entry.population, place.name, context->second);
  }
  for (const auto& [key, area] : regions) {
    const auto place = database.place(area.place);
    auto context = regionContexts.find(key.second);
    if (context == regionContexts.end()) {
      context = regionContexts.emplace(key.second, addText(countryWords(place))).first;
    }
    // The region stands at its chosen place and takes that place's population, so it ranks as that
    // place does.
    addSearchable(Kind::region, area.place, area.population, place.region, context->second);
  }
  for (const auto& [key, area] : countries) {
    // An empty context: no later query word can match after a country's name.
    addSearchable(Kind::country, area.place, area.population, database.place(area.place).country, {0, 0});
  }
  // Sorting by the text from each key's start to the end of its name puts every key that starts
  // with a given word into one contiguous block, with the word itself first.
  for (auto* keys : {&nameKeys_, &wordKeys_}) {
    std::sort(keys->begin(), keys->end(), [this](const Key& a, const Key& b) {
      return textAt(a.textOffset, a.textLength) < textAt(b.textOffset, b.textLength);
    });
  }
  // Built after the sort, so positions in RangeMaximum are indexes into nameKeys_.
  std::vector<float> populations;
  populations.reserve(nameKeys_.size());
  for (const Key& key : nameKeys_) populations.push_back(key.population);
  namePopulations_ = RangeMaximum(std::move(populations));
}

std::pair<std::uint32_t, std::uint32_t> PlaceSearchIndex::addText(std::string_view folded) {
  // text_ only grows; earlier offsets stay valid as more text is added.
  const auto offset = static_cast<std::uint32_t>(text_.size());
  text_ += folded;
  return {offset, static_cast<std::uint32_t>(folded.size())};
}

void PlaceSearchIndex::addSearchable(Kind kind, std::uint32_t place, double population, std::string_view name,
                                     std::pair<std::uint32_t, std::uint32_t> context) {
  const std::string folded = foldedForSearch(name);
  // A name that folds to nothing gets no searchable and no keys.
  if (folded.empty()) return;
  // This index is also the identifier given to completions.
  const auto searchable = static_cast<std::uint32_t>(searchables_.size());
  searchables_.push_back(Searchable{place, static_cast<float>(population), context.first, context.second, kind});
  const auto [offset, length] = addText(folded);
  const auto coordinate = database_.entries()[place].coordinate;
  for (std::uint32_t start = 0; start < length; ++start) {
    // Only word starts get keys: "new york" gives the name key "new york" and the word key "york",
    // each running to the end of the name.
    if (start > 0 && folded[start - 1] != ' ') continue;
    const Key key{offset + start, length - start, searchable, static_cast<float>(coordinate.latitude),
                  static_cast<float>(coordinate.longitude), static_cast<float>(population), start == 0};
    (start == 0 ? nameKeys_ : wordKeys_).push_back(key);
  }
}

std::optional<int> PlaceSearchIndex::match(const Key& key, std::string_view query,
                                           const std::vector<std::size_t>& wordEnds) const {
  // One word (the common case while typing) needs no more than the key, which starts with it.
  if (wordEnds.size() == 1) {
    // With one word, the key came from the block that starts with the whole query, so equal
    // lengths mean the whole name.
    return kindOfMatch(key.startsName, key.textLength == query.size(), characterCount(query) >= shortestExactName);
  }
  const std::string_view name = textAt(key.textOffset, key.textLength);
  const Searchable& searchable = searchables_[key.searchable];
  const std::string_view context = textAt(searchable.contextOffset, searchable.contextLength);
  std::optional<int> best;
  // The first `words` words name the place; each of the rest must start a word of its context.
  for (std::size_t words = wordEnds.size(); words >= 1; --words) {
    const std::string_view namePart = query.substr(0, wordEnds[words - 1]);
    if (!name.starts_with(namePart)) continue;
    bool restMatches = true;
    for (std::size_t word = words; word < wordEnds.size() && restMatches; ++word) {
      const std::size_t start = wordEnds[word - 1] + 1;
      restMatches = startsAWord(context, query.substr(start, wordEnds[word] - start));
    }
    if (!restMatches) continue;
    // Words after the name make it complete, so "par fr" can be an exact "par".
    const bool complete = words < wordEnds.size() || characterCount(namePart) >= shortestExactName;
    const int kind = kindOfMatch(key.startsName, name.size() == namePart.size(), complete);
    if (!best || kind < *best) best = kind;
  }
  return best;
}

std::span<const PlaceSearchIndex::Key> PlaceSearchIndex::keysStartingWith(const std::vector<Key>& keys,
                                                                       std::string_view word) const {
  // One block of the sorted keys.
  const auto first = std::lower_bound(keys.begin(), keys.end(), word, [this](const Key& key, std::string_view text) {
    return textAt(key.textOffset, key.textLength) < text;
  });
  // Valid because, from `first` on in sorted order, every key that starts with the word comes
  // before every key that does not.
  const auto last = std::partition_point(first, keys.end(), [&](const Key& key) {
    return textAt(key.textOffset, key.textLength).starts_with(word);
  });
  return {first, last};
}

template <class Consider>
void PlaceSearchIndex::considerByPopulation(std::span<const Key> names, std::size_t wordSize,
                                            const std::vector<Candidate>& best, Consider&& consider) const {
  // The names that are the word itself come first in the block.
  const auto begin = static_cast<std::size_t>(names.data() - nameKeys_.data());
  const std::size_t end = begin + names.size();
  std::size_t rest = begin;
  // These equal the word and sort first in the block, because a prefix sorts before its
  // extensions.
  for (; rest < end && nameKeys_[rest].textLength == wordSize; ++rest) consider(nameKeys_[rest]);
  // The rest are all name prefixes: the most populous first, until none left could enter the list.
  struct Run {
    float population;
    std::size_t first, last, top;
    bool operator<(const Run& other) const { return population < other.population; }
  };
  // Each run holds a range of keys with its most populous one on top. Popping it and pushing the
  // two parts around it yields keys in decreasing population. `best` is the list that consider
  // fills, so each check sees it as it is now.
  std::priority_queue<Run> runs;
  const auto push = [&](std::size_t first, std::size_t last) {
    if (first >= last) return;
    const std::size_t top = namePopulations_.position(first, last);
    runs.push(Run{namePopulations_.value(top), first, last, top});
  };
  push(rest, end);
  for (std::size_t taken = 0; !runs.empty(); ++taken) {
    const Run run = runs.top();
    // Every key left is longer than the word, so it is at best an inside namePrefix with the run's
    // population. An equal population does not prune, since searchable 0 loses no tie.
    const Candidate mostHoped{namePrefix, true, run.population, 0};
    if (best.size() == maximumResults && best.back().betterThan(mostHoped)) return;
    // The full scan that follows offers the keys already taken again; consider's duplicate check
    // turns them away.
    if (taken == populationOrderLimit) break;  // few of them lie in the region: look at them all
    runs.pop();
    consider(nameKeys_[run.top]);
    push(run.first, run.top);
    push(run.top + 1, run.last);
  }
  for (std::size_t key = rest; key < end; ++key) consider(nameKeys_[key]);
}

std::vector<LocalSearchCompletion> PlaceSearchIndex::search(std::string_view query,
                                                            const CoordinateRegion& region) const {
  const std::string folded = foldedForSearch(query);
  if (folded.empty()) return {};
  std::vector<std::size_t> wordEnds;
  // Each word's end, at a space or the end of the text: "san fr ca" gives 3, 6 and 9.
  for (std::size_t at = folded.find(' '); at != std::string::npos; at = folded.find(' ', at + 1)) {
    wordEnds.push_back(at);
  }
  wordEnds.push_back(folded.size());
  // Every key that can match starts with the first word, so that word alone picks the block.
  const std::string_view firstWord = std::string_view(folded).substr(0, wordEnds.front());

  std::vector<Candidate> best;
  // One more than the limit, because insert runs before pop_back trims the list.
  best.reserve(maximumResults + 1);
  const auto consider = [&](const Key& key) {
    const auto kind = match(key, folded, wordEnds);
    // The kind alone can rule a key out before the region test is made.
    if (!kind || (best.size() == maximumResults && *kind > best.back().kind)) return;
    const bool inside = regionContains(region, {key.latitude, key.longitude});
    const Candidate candidate{*kind, inside, key.population, key.searchable};
    if (best.size() == maximumResults && !candidate.betterThan(best.back())) return;
    // One searchable may come through several keys, such as its name key and a word key; only its
    // better candidate is kept.
    const auto same = std::find_if(best.begin(), best.end(),
                                   [&](const Candidate& other) { return other.searchable == candidate.searchable; });
    if (same != best.end()) {
      if (!candidate.betterThan(*same)) return;
      best.erase(same);
    }
    best.insert(std::upper_bound(best.begin(), best.end(), candidate,
                                 [](const Candidate& a, const Candidate& b) { return a.betterThan(b); }),
                candidate);
    if (best.size() > maximumResults) best.pop_back();
  };
  const auto names = keysStartingWith(nameKeys_, firstWord);
  // With more words, a key longer than the first word can still match exactly ("new york" from the
  // block of "new"), which breaks considerByPopulation's bound, so every key of the block is
  // looked at.
  if (wordEnds.size() == 1) {
    considerByPopulation(names, folded.size(), best, consider);
  } else {
    for (const Key& key : names) consider(key);
  }
  // A later word's match ranks below every name's: with the list full of names, none can enter.
  if (best.size() < maximumResults || best.back().kind > namePrefix) {
    for (const Key& key : keysStartingWith(wordKeys_, firstWord)) consider(key);
  }

  std::vector<LocalSearchCompletion> completions;
  completions.reserve(best.size());
  for (const Candidate& candidate : best) {
    const Searchable& searchable = searchables_[candidate.searchable];
    completions.push_back({title(searchable), subtitle(searchable), candidate.searchable});
  }
  return completions;
}

std::string PlaceSearchIndex::title(const Searchable& searchable) const {
  const auto place = database_.place(searchable.place);
  switch (searchable.kind) {
    case Kind::place: return std::string(place.name);
    case Kind::region: return std::string(place.region);
    case Kind::country: return std::string(place.country);
  }
  return {};
}

std::string PlaceSearchIndex::subtitle(const Searchable& searchable) const {
  const auto place = database_.place(searchable.place);
  switch (searchable.kind) {
    case Kind::place: return joined(place.region, place.country);
    case Kind::region: return std::string(place.country);
    case Kind::country: return {};
  }
  return {};
}

std::optional<MapItem> PlaceSearchIndex::mapItem(const LocalSearchCompletion& completion) const {
  // The identifier must name a searchable, and the titles must agree, so a completion from another
  // index yields nothing rather than a wrong place.
  if (completion.identifier >= searchables_.size()) return std::nullopt;
  const Searchable& searchable = searchables_[completion.identifier];
  if (title(searchable) != completion.title || subtitle(searchable) != completion.subtitle) return std::nullopt;
  const auto place = database_.place(searchable.place);
  MapItem item;
  item.name = completion.title;
  item.coordinate = place.coordinate;
  item.placemark.name = completion.title;
  // A place fills locality and subregion; a region also gets its administrative area; a country
  // gets only its country and coordinate.
  if (searchable.kind == Kind::place) {
    item.placemark.locality = place.name;
    item.placemark.subAdministrativeArea = place.subregion;
  }
  if (searchable.kind != Kind::country) item.placemark.administrativeArea = place.region;
  item.placemark.country = place.country;
  return item;
}

}  // namespace pellora::platform
