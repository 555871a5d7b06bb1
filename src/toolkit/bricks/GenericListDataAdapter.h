#pragma once
// The data source of a data list: its rows are the elements of the array a variable holds. It
// starts drags of rows, moves rows dropped within the list and inserts items dropped from elsewhere
// through the drop plug-ins. Each change is one assignment of a whole new array to the variable.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/ui/TableView.h"
#include "toolkit/bricks/BaseDataListExternalDragFlavorPlugin.h"
#include "toolkit/bricks/DataListDragAndDropConfig.h"
#include "toolkit/variables/ReadWriteVariableType.h"

namespace pellora {

template <typename T>
class GenericDataListTableViewController;

template <typename T>
class GenericListDataAdapter : public platform::TableViewDataSource {
 public:
  using Variable = ReadWriteVariableType<std::vector<T>>;
  using Plugins = std::vector<std::shared_ptr<BaseDataListExternalDragFlavorPlugin<T>>>;

  GenericListDataAdapter() = delete;
  GenericListDataAdapter(std::shared_ptr<Variable> variable, std::optional<DataListDragAndDropConfig> dragAndDropConfig,
                         std::optional<Plugins> externalDragFlavorPlugins)
      : externalDragFlavorPlugins(std::move(externalDragFlavorPlugins)),
        variable(std::move(variable)),
        dragAndDropConfiguration(std::move(dragAndDropConfig)) {}

  const std::optional<Plugins> externalDragFlavorPlugins;
  const std::shared_ptr<Variable> variable;
  // Absent: the list neither starts drags nor takes drops.
  const std::optional<DataListDragAndDropConfig> dragAndDropConfiguration;
  // The rows of the drag this list began, while it is under way.
  std::optional<std::set<int>> draggedIndices;
  std::weak_ptr<GenericDataListTableViewController<T>> genericDataListController;
  // Kept for callers that set it; nothing reads it.
  bool doNotNotifyListeners = false;

  int numberOfRows(platform::TableView&) override { return static_cast<int>(variable->value().size()); }

  // The element shown at the row.
  std::optional<T> objectValue(platform::TableView&, const platform::TableColumn*, int row) const {
    const std::vector<T> list = variable->value();
    if (row < 0 || row >= static_cast<int>(list.size())) return std::nullopt;
    return list[static_cast<std::size_t>(row)];
  }

  // The rows themselves never travel: a placeholder under the internal type marks the drag as ours.
  bool writeRows(platform::TableView&, const std::set<int>& rows, platform::DraggingPasteboard& pasteboard) override {
    if (!dragAndDropConfiguration) return false;
    pasteboard.setString("dummy", dragAndDropConfiguration->internalPasteboardType);
    draggedIndices = rows;
    return true;
  }

  // Once the drag is over the rows are forgotten, so that a later drop from elsewhere is not taken
  // for a move of rows that are no longer being dragged.
  void draggingSessionEnded(platform::TableView&, platform::DragOperation) override { draggedIndices.reset(); }

  platform::DragOperation validateDrop(platform::TableView&, const platform::DraggingInfo&, int,
                                       platform::DropOperation operation) override {
    return operation == platform::DropOperation::above ? platform::DragOperation::move : platform::DragOperation::none;
  }

  bool acceptDrop(platform::TableView& table, const platform::DraggingInfo& info, int row,
                  platform::DropOperation) override {
    if (draggedIndices) {
      const std::set<int> dragged = std::move(*draggedIndices);
      draggedIndices.reset();
      moveRows(table, dragged, row);
      return true;
    }
    insertDroppedItems(table, info, row);
    // The drop is not reported as taken, even when items were inserted.
    return false;
  }

  // The elements at the indexes go, in their order, to the target row (counted before the move).
  void move(const std::set<int>& indexSet, int toRow) {
    const std::vector<T> list = variable->value();
    std::vector<T> moved;
    std::vector<T> kept;
    int movedFromAbove = 0;
    for (std::size_t index = 0; index < list.size(); ++index) {
      if (indexSet.count(static_cast<int>(index))) {
        moved.push_back(list[index]);
        if (static_cast<int>(index) < toRow) ++movedFromAbove;
      } else {
        kept.push_back(list[index]);
      }
    }
    const int insertion = std::clamp(toRow - movedFromAbove, 0, static_cast<int>(kept.size()));
    kept.insert(kept.begin() + insertion, moved.begin(), moved.end());
    variable->setValue(std::move(kept));
  }

 private:
  void moveRows(platform::TableView& table, const std::set<int>& dragged, int row) {
    table.beginUpdates();
    int upperOffset = 0;
    int lowerOffset = 0;
    for (int index : dragged) {
      if (index < row) {
        table.moveRow(index + upperOffset, row - 1);
        --upperOffset;
      } else {
        table.moveRow(index, row + lowerOffset);
        ++lowerOffset;
      }
    }
    table.endUpdates();
    move(dragged, row);
    table.reloadData();
  }

  // Each item becomes an element through the first plug-in that takes it, inserted at the row (so
  // several items end there in reverse order); items no plug-in takes are skipped.
  void insertDroppedItems(platform::TableView& table, const platform::DraggingInfo& info, int row) {
    const auto& items = info.pasteboard.pasteboardItems();
    if (items.empty() || !externalDragFlavorPlugins) return;
    table.beginUpdates();
    for (const auto& item : items) {
      for (const auto& plugin : *externalDragFlavorPlugins) {
        std::optional<T> element = plugin->transform(item, row);
        if (!element) continue;
        table.insertRows({row});
        variable->modifyValue([&](std::vector<T>& list) {
          const auto at = static_cast<std::size_t>(std::clamp(row, 0, static_cast<int>(list.size())));
          list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(*element));
        });
        break;
      }
    }
    table.endUpdates();
  }
};

}  // namespace pellora
