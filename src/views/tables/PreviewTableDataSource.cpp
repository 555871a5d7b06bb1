/*
 * Holds the listed nodes and an index from each node's path to its rows, rebuilt whenever the
 * nodes are replaced, so rowsOf maps a selection by lookup. Every drop is offered as a copy.
 * Accepted external drops pass their local paths to the adder on a later main-queue turn.
 */
#include "views/tables/PreviewTableDataSource.h"

#include "platform/core/FileURL.h"
#include "platform/core/MainQueue.h"

namespace pellora {

using namespace platform;

int PreviewTableDataSource::numberOfRows(TableView&) { return static_cast<int>(nodes_.size()); }

void PreviewTableDataSource::setNodes(std::vector<std::shared_ptr<Node>> nodes) {
  // The index keys view the path strings held by nodes_, so nodes_ is replaced first and the index
  // is rebuilt from it. Null nodes take a row but get no index entry.
  nodes_ = std::move(nodes);
  rowsOfPath_.clear();
  rowsOfPath_.reserve(nodes_.size());
  for (int row = 0; row < static_cast<int>(nodes_.size()); ++row) {
    if (nodes_[row]) rowsOfPath_.emplace(nodes_[row]->absolutePath, row);
  }
}

std::set<int> PreviewTableDataSource::rowsOf(std::span<const std::shared_ptr<Node>> selection) const {
  std::set<int> rows;
  for (const auto& node : selection) {
    if (!node) continue;
    const auto [first, last] = rowsOfPath_.equal_range(node->absolutePath);
    for (auto at = first; at != last; ++at) rows.insert(rows.end(), at->second);  // cheap in row order
  }
  return rows;
}

DragOperation PreviewTableDataSource::validateDrop(TableView&, const DraggingInfo&, int, DropOperation) {
  return DragOperation::copy;
}

bool PreviewTableDataSource::acceptDrop(TableView&, const DraggingInfo& info, int, DropOperation) {
  // Drops from this program return false. External drops return true even when no path is local or
  // no adder is set.
  if (info.fromThisApplication) return false;
  auto paths = droppedPaths(info);
  if (!paths.empty() && addSources_) {
    MainQueue::async([add = addSources_, paths = std::move(paths)] { add(paths); });
  }
  return true;
}

std::vector<std::string> PreviewTableDataSource::droppedPaths(const DraggingInfo& info) {
  std::vector<std::string> paths;
  for (const auto& text : info.fileURLs()) {
    if (auto url = FileURL::fromURLString(text)) paths.push_back(url->path());
  }
  return paths;
}

}  // namespace pellora
