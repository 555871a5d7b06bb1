#pragma once
// Which of the nodes made by scans the file list has let go. Every node a scan makes is handed in,
// listed or not (a cancelled scan's); when a new list becomes current, each node handed in before
// whose path the new list lacks is let go, once. A node of a path the new list still holds (made by
// an earlier scan, and still held by a queued read, a marker or a write) is kept in view: it is let
// go when its path leaves a later list. Nodes whose source leaves the stored list are let go at once,
// before any new list is made.
#include <functional>
#include <memory>
#include <string>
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
  // Lets go of each node handed in whose path `listed` denies (its source has left the list); answers
  // them, each once.
  std::vector<std::shared_ptr<Node>> letGoUnless(const std::function<bool(const std::string& path)>& listed);

 private:
  std::vector<std::weak_ptr<Node>> known_;
};

}  // namespace pellora
