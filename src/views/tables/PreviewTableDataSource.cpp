#include "views/tables/PreviewTableDataSource.h"

#include "platform/core/FileURL.h"
#include "platform/core/MainQueue.h"

namespace pellora {

using namespace platform;

int PreviewTableDataSource::numberOfRows(TableView&) { return static_cast<int>(nodes.size()); }

DragOperation PreviewTableDataSource::validateDrop(TableView&, const DraggingInfo&, int, DropOperation) {
  return DragOperation::copy;
}

bool PreviewTableDataSource::acceptDrop(TableView&, const DraggingInfo& info, int, DropOperation) {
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
