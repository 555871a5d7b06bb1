#pragma once
// The ordered list of all nodes that a scan found, kept in a first and a second sort order.
#include <functional>
#include <memory>
#include <vector>

#include "catalogue/Node.h"
#include "catalogue/SortMode.h"

namespace pellora {

class FlatFileList {
 public:
  // Orders `files` stably by the first mode, and nodes the first mode finds the same by the
  // second; nodes the same under both keep their order. Each node's key under a mode is read
  // once, before it is compared, so a value that arrives meanwhile cannot make the order
  // inconsistent. May read metadata synchronously: not for the main thread with a large list.
  // With `abandoned`, the files the keys wait for are read first, and it is asked before each
  // read: once it answers true the sort stops, leaves `files` as they were and answers false (the
  // values read by then stay stored, for the next sort).
  bool sort(SortMode firstSortMode, SortMode secondSortMode, const std::function<bool()>& abandoned = nullptr);

  // Whether sorting by the two modes would wait for files to be read (see NodeSortKey::waitsForReads).
  bool sortWaitsForReads(SortMode firstSortMode, SortMode secondSortMode) const;

  std::vector<std::shared_ptr<Node>> files;
};

}  // namespace pellora
