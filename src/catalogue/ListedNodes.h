#pragma once
// Which of the nodes made by scans the file list has let go. Every node a scan makes is handed in,
// listed or not (a cancelled scan's); when a new list becomes current, each node handed in before
// whose path the new list lacks is let go, once. A node of a path the new list still holds (made by
// an earlier scan, and still held by a queued read, a marker or a write) is kept in view: it is let
// go when its path leaves a later list.
#include <memory>
#include <span>
#include <vector>

#include "catalogue/Node.h"

namespace pellora {

class ListedNodes {
 public:
  // Nodes a scan made that no list holds (the scan was cancelled): the next current list decides.
  void addUnlisted(std::span<const std::shared_ptr<Node>> nodes);
  // Makes `files` the listed nodes; answers the nodes handed in before whose path it lacks, which
  // are now let go (each once, none twice). Nodes no one holds any more are forgotten.
  std::vector<std::shared_ptr<Node>> makeCurrent(std::span<const std::shared_ptr<Node>> files);

 private:
  std::vector<std::weak_ptr<Node>> known_;
};

}  // namespace pellora
