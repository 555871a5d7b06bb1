#pragma once
// The rows of the item tables (both show the same object) and their drop target: files and folders
// dropped from outside the program become sources; drops from inside it are refused.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/Node.h"
#include "platform/ui/TableView.h"

namespace pellora {

class PreviewTableDataSource : public platform::TableViewDataSource {
 public:
  // Receives the dropped paths, on a later turn of the main queue.
  using SourceAdder = std::function<void(const std::vector<std::string>& paths)>;
  explicit PreviewTableDataSource(SourceAdder addSources) : addSources_(std::move(addSources)) {}

  // Replaced as a whole by the file-list engine.
  std::vector<std::shared_ptr<Node>> nodes;

  int numberOfRows(platform::TableView& table) override;
  platform::DragOperation validateDrop(platform::TableView&, const platform::DraggingInfo&, int,
                                       platform::DropOperation) override;
  bool acceptDrop(platform::TableView& table, const platform::DraggingInfo& info, int row,
                  platform::DropOperation operation) override;

  // The local paths of the drop's file URLs; items that name no local file are skipped.
  static std::vector<std::string> droppedPaths(const platform::DraggingInfo& info);

 private:
  SourceAdder addSources_;
};

}  // namespace pellora
