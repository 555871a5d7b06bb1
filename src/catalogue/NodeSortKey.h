#pragma once
// What a sort order compares of a node, read once per node and sort: a text (a case-insensitive
// key of a name or path, or the display value of a location field), a date, or a size.
#include <cstdint>
#include <string>

#include "catalogue/NodeComparisonResult.h"
#include "catalogue/SortMode.h"
#include "platform/core/Date.h"

namespace pellora {

class Node;

class NodeSortKey {
 public:
  enum class Kind { text, date, size };

  static Kind kind(SortMode mode);
  // Whether the mode lists larger keys first: ascending runs A to Z for names and paths, later
  // dates first, smaller sizes first, and present locations Z to A, then waiting, then absent;
  // descending reverses each.
  static bool largerFirst(SortMode mode);

  // Whether the two modes read the same key (in either direction): nodes one finds the same, the
  // other does too.
  static bool sameKey(SortMode a, SortMode b);

  // The keys of the node under the mode, of the mode's kind. Dates, sizes and location fields
  // are read synchronously when their source has not been read for the file yet.
  static std::string textKey(Node& node, SortMode mode);
  static platform::Date dateKey(Node& node, SortMode mode);
  static std::int64_t sizeKey(Node& node, SortMode mode);

  // The two nodes under the mode, from their keys.
  static NodeComparisonResult compare(Node& a, Node& b, SortMode mode);
};

}  // namespace pellora
