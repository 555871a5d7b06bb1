/*
 * Remembers, by weak pointer, every node that scans hand in and withdraws those whose paths leave
 * the current list. The withdrawn nodes are answered to the caller as strong references, so they
 * stay alive for it.
 */
#include "catalogue/ListedNodes.h"

#include <string_view>

#include <absl/container/flat_hash_set.h>

namespace pellora {

void ListedNodes::addUnlisted(std::span<const std::shared_ptr<Node>> nodes) {
  for (const auto& node : nodes) known_.push_back(node);
}

std::vector<std::shared_ptr<Node>> ListedNodes::makeCurrent(std::span<const std::shared_ptr<Node>> files) {
  absl::flat_hash_set<std::string_view> listedPaths;
  listedPaths.reserve(files.size());
  // These are views into the nodes' own path strings, which stay alive while `files` holds them
  // for this call.
  for (const auto& node : files) listedPaths.insert(node->absolutePath);

  std::vector<std::shared_ptr<Node>> letGo;
  std::vector<std::weak_ptr<Node>> kept;
  absl::flat_hash_set<const Node*> keptNodes;
  for (const auto& weak : known_) {
    auto node = weak.lock();
    // Expired nodes and nodes already withdrawn are forgotten here, so no node is withdrawn or
    // answered twice.
    if (!node || node->isWithdrawn()) continue;
    if (listedPaths.contains(node->absolutePath)) {
      keptNodes.insert(node.get());
      kept.push_back(node);
    } else {
      node->withdraw();
      letGo.push_back(std::move(node));
    }
  }
  // The list's own nodes are kept already when an earlier list held them too.
  for (const auto& node : files) {
    // Matched by pointer: a node that was both known and listed is kept once.
    if (keptNodes.insert(node.get()).second) kept.push_back(node);
  }
  known_ = std::move(kept);
  return letGo;
}

std::vector<std::shared_ptr<Node>> ListedNodes::letGoUnless(
    const std::function<bool(const std::string& path)>& listed) {
  std::vector<std::shared_ptr<Node>> letGo;
  std::erase_if(known_, [&](const std::weak_ptr<Node>& weak) {
    // Nodes dropped by this erase are either gone, already withdrawn, or withdrawn just now and
    // answered.
    auto node = weak.lock();
    if (!node || node->isWithdrawn()) return true;
    if (listed(node->absolutePath)) return false;
    node->withdraw();
    letGo.push_back(std::move(node));
    return true;
  });
  return letGo;
}

}  // namespace pellora
