#pragma once
// Turns one answer of the extract script into the values it carries: key lines and the value lines
// after them, numbering tags ("3 of 12") split into two numbers, and a city and sub-location
// computed from ExifTool's reverse-geocoding tags.
#include <functional>
#include <string_view>

namespace pellora {

class ExtractOutputParser {
 public:
  // Receives each value as it is found: the ExifTool group of its key (ExtractExchange::genericGroup
  // for a key without one), the key and the value.
  using Sink = std::function<void(std::string_view group, std::string_view key, std::string_view value)>;

  // Parses the answer in one pass. The last pair of an answer is kept only when a key line follows
  // it (the script ends its answers with the end marker sent as a key line).
  static void parse(std::string_view answer, const Sink& store);
};

}  // namespace pellora
