#pragma once
// One proposal of the place search completer: what the list shows, and which searchable place of
// the search index it stands for (resolved to a coordinate by LocalSearch).
#include <cstdint>
#include <string>

namespace pellora::platform {

struct LocalSearchCompletion {
  std::string title;     // the place's name
  std::string subtitle;  // "Region, Country" for a place, the country for a region, empty for a country
  std::uint32_t identifier = 0;

  friend bool operator==(const LocalSearchCompletion&, const LocalSearchCompletion&) = default;
};

}  // namespace pellora::platform
