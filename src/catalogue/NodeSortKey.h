#pragma once
// What a sort order compares of a node, read once per node and sort: a text (a case-insensitive
// key of a name or path, or the display value of a location field), a date, or a size.
#include <cstdint>
#include <functional>
#include <memory_resource>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "catalogue/NodeComparisonResult.h"
#include "catalogue/SortMode.h"
#include "catalogue/StoredKey.h"
#include "platform/core/Date.h"

namespace pellora {

class Node;

class NodeSortKey {
 public:
  enum class Kind { text, date, size };

  // The mode's key, with the stored key it reads (if any) resolved once for all nodes.
  explicit NodeSortKey(SortMode mode);

  Kind kind() const;
  // Whether the mode lists larger keys first: ascending runs A to Z for names and paths, later
  // dates first, smaller sizes first, and present locations Z to A, then waiting, then absent;
  // descending reverses each.
  bool largerFirst() const;

  // Whether the two modes read the same key (in either direction): nodes one finds the same, the
  // other does too.
  static bool sameKey(SortMode a, SortMode b);

  // The keys of the nodes, [i] for nodes[i], of the mode's kind; stored values are looked up in
  // one batch. Dates, sizes and location fields are read synchronously when their source has not
  // been read for the file yet. Text keys are written one after another into `texts`, which they
  // view: making them costs no allocation per node.
  std::vector<std::string_view> textKeys(std::span<Node* const> nodes, std::pmr::memory_resource& texts) const;
  std::vector<platform::Date> dateKeys(std::span<Node* const> nodes) const;
  std::vector<std::int64_t> sizeKeys(std::span<Node* const> nodes) const;

  // Whether reading the keys of the nodes would first read a file: for some node still listed,
  // the source of the mode's key opens the file (not the file system's own attributes, which are
  // quick to read) and has not been read.
  bool waitsForReads(std::span<Node* const> nodes) const;
  // Reads, on the calling thread, the source of the mode's key for each of those nodes whose file it
  // would open, asking `abandoned` before each read; false when that answered true (the reads
  // made by then stay stored).
  bool readUnread(std::span<Node* const> nodes, const std::function<bool()>& abandoned) const;

  // The two nodes under the mode, from their keys.
  NodeComparisonResult compare(Node& a, Node& b) const;

 private:
  // The nodes still listed whose key waits for their file to be read; stops at the first when `all` is false.
  std::vector<Node*> unread(std::span<Node* const> nodes, bool all) const;

  SortMode mode_;  // ascending
  bool descending_;
  std::optional<StoredKey> stored_;
};

}  // namespace pellora
