/*
 * Merges the writes of one file into one flat tag, value, tag, value list. from() seeds the list
 * from the first write, merge() overwrites or appends each later pair, and holds() tells whether a
 * write would change nothing. All three find a tag through valueOf, which walks the list from the
 * start.
 */
#include "location/PendingWrite.h"

#include <optional>

namespace pellora {
namespace {
// The position of the tag's value in a tag/value list, or none.
std::optional<std::size_t> valueOf(const std::vector<std::string>& pairs, const std::string& tag) {
  // Only even positions are compared as tags, so a value equal to a tag never matches; an odd last
  // entry is skipped.
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    if (pairs[i] == tag) return i + 1;
  }
  return std::nullopt;
}
}  // namespace

ConsolidatedWrite ConsolidatedWrite::from(const PendingWrite& write) {
  ConsolidatedWrite consolidated{write.filePath, write.node, write.tagValuePairs, {}, {write.askNumber}};
  if (write.completionHandler) consolidated.completionHandlers.push_back(write.completionHandler);
  return consolidated;
}

void ConsolidatedWrite::merge(const PendingWrite& write) {
  const auto& pairs = write.tagValuePairs;
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    // Example: (A,1,B,2) merged with (B,3,C,4) gives (A,1,B,3,C,4).
    if (const auto at = valueOf(allTagValuePairs, pairs[i])) {
      allTagValuePairs[*at] = pairs[i + 1];
    } else {
      allTagValuePairs.push_back(pairs[i]);
      allTagValuePairs.push_back(pairs[i + 1]);
    }
  }
  if (write.completionHandler) completionHandlers.push_back(write.completionHandler);
  askNumbers.push_back(write.askNumber);
}

bool ConsolidatedWrite::holds(const PendingWrite& write) const {
  const auto& pairs = write.tagValuePairs;
  // A write with no pairs is always held.
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    const auto at = valueOf(allTagValuePairs, pairs[i]);
    if (!at || allTagValuePairs[*at] != pairs[i + 1]) return false;
  }
  return true;
}

}  // namespace pellora
