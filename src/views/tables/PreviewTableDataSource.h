#pragma once
// The rows of the item tables (both show the same object) and their drop target: files and folders
// dropped from outside the program become sources; drops from inside it are refused.
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/Node.h"
#include "platform/ui/TableView.h"

namespace pellora {

class PreviewTableDataSource : public platform::TableViewDataSource {
 public:
  // Receives the dropped paths, on a later turn of the main queue.
  using SourceAdder = std::function<void(const std::vector<std::string>& paths)>;
  explicit PreviewTableDataSource(SourceAdder addSources) : addSources_(std::move(addSources)) {}

  // The listed files, row by row; replaced as a whole by the file-list engine.
  const std::vector<std::shared_ptr<Node>>& nodes() const { return nodes_; }
  void setNodes(std::vector<std::shared_ptr<Node>> nodes);
  // The rows that list files of `selection` (the same path: a rescan's new node is the same file);
  // files not listed are ignored. Costs the selection's size, not the list's.
  std::set<int> rowsOf(std::span<const std::shared_ptr<Node>> selection) const;

  int numberOfRows(platform::TableView& table) override;
  platform::DragOperation validateDrop(platform::TableView&, const platform::DraggingInfo&, int,
                                       platform::DropOperation) override;
  bool acceptDrop(platform::TableView& table, const platform::DraggingInfo& info, int row,
                  platform::DropOperation operation) override;

  // The local paths of the drop's file URLs; items that name no local file are skipped.
  static std::vector<std::string> droppedPaths(const platform::DraggingInfo& info);

 private:
  SourceAdder addSources_;
  std::vector<std::shared_ptr<Node>> nodes_;
  // Each listed path's rows (a file listed twice has two); the keys view the listed nodes' paths.
  std::unordered_multimap<std::string_view, int> rowsOfPath_;
};

}  // namespace pellora
