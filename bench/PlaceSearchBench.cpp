// Searches the whole geolocation database by name: 10,000 queries of 1 to 4 letters (the starts of
// random place names, as a user types them) through the place search index, beside one linear scan
// of all the folded names per query that only finds which names or words start with it, in one
// run. Prints the index's build time, both times per query, and last
// ratio=<ours per query / one linear scan per query>; the goal is at most 0.05.
//   place_search_bench [QUERIES]    (10000 by default)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/UnicodeText.h"
#include "platform/geo/GeolocationFile.h"
#include "platform/geo/GeolocationService.h"
#include "platform/geo/PlaceSearchIndex.h"

using namespace pellora::platform;

namespace {
double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "place_search_bench: %s\n", message.c_str());
  std::exit(1);
}

// The first 1 to 4 letters of random places' folded names (whole characters, no spaces).
std::vector<std::string> queries(const std::vector<std::string>& foldedNames, int count) {
  std::mt19937 random(20261215);
  std::uniform_int_distribution<std::size_t> anyName(0, foldedNames.size() - 1);
  std::uniform_int_distribution<int> anyLength(1, 4);
  std::vector<std::string> made;
  while (static_cast<int>(made.size()) < count) {
    const std::string& name = foldedNames[anyName(random)];
    const auto characters = graphemeEnds(name.substr(0, name.find(' ')));
    const int length = anyLength(random);
    if (static_cast<int>(characters.size()) < length) continue;
    made.push_back(name.substr(0, characters[static_cast<std::size_t>(length - 1)]));
  }
  return made;
}

// How many names the query starts, or starts a word of, looking at every name.
std::size_t linearScan(const std::vector<std::string>& foldedNames, std::string_view query) {
  std::size_t found = 0;
  for (const std::string& name : foldedNames) {
    for (std::size_t at = name.find(query); at != std::string::npos; at = name.find(query, at + 1)) {
      if (at == 0 || name[at - 1] == ' ') {
        ++found;
        break;
      }
    }
  }
  return found;
}
}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  if (count <= 0) fail("the number of queries must be positive");

  std::string error;
  auto database = GeolocationFile::read(GeolocationService::defaultDatabasePath(), &error);
  if (!database) fail(error);
  auto start = std::chrono::steady_clock::now();
  const PlaceSearchIndex index(*database);
  const double buildSeconds = secondsSince(start);

  std::vector<std::string> foldedNames;
  foldedNames.reserve(database->placeCount());
  for (std::size_t place = 0; place < database->placeCount(); ++place) {
    foldedNames.push_back(foldedForSearch(database->place(place).name));
  }
  const auto typed = queries(foldedNames, count);
  const CoordinateRegion europe{{50, 10}, {40, 60}};

  std::size_t proposals = 0;
  start = std::chrono::steady_clock::now();
  for (const auto& query : typed) proposals += index.search(query, europe).size();
  const double oursPerQuery = secondsSince(start) / count;

  // The scan is slow: a tenth of the queries (every tenth) is enough for its time per query.
  std::size_t matches = 0;
  int scanned = 0;
  start = std::chrono::steady_clock::now();
  for (std::size_t query = 0; query < typed.size(); query += 10, ++scanned) {
    matches += linearScan(foldedNames, typed[query]);
  }
  const double scanPerQuery = secondsSince(start) / scanned;

  std::printf("database: %zu places, %zu searchable places, regions and countries\n", database->placeCount(),
              index.searchableCount());
  std::printf("index built in %.3f s\n", buildSeconds);
  std::printf("ours: %d queries, %.2f us per query, %.2f proposals per query\n", count, oursPerQuery * 1e6,
              static_cast<double>(proposals) / count);
  std::printf("linear scan: %d queries, %.2f us per query, %.1f names found per query\n", scanned,
              scanPerQuery * 1e6, static_cast<double>(matches) / scanned);
  std::printf("ratio=%.4f\n", oursPerQuery / scanPerQuery);
  return 0;
}
