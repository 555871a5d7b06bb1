#pragma once
// A view-based table: the data source tells the number of rows, the delegate makes one cell view
// per visible (row, column). Only rows that are visible (in the enclosing clip view) have views;
// each row view sets its cells' frames itself, so rows never enter the window's constraint engine.
// Selection is an ascending set of row indexes; the delegate hears of every real change, made by
// the user or by code. Drops arrive as DraggingInfo, built by the backend or by tests.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/TableColumn.h"
#include "platform/ui/View.h"

namespace pellora::platform {

class TableView;

enum class BackgroundStyle { normal, emphasized };
enum class DropOperation { on, above };
enum class DragOperation { none, copy, move };

// A cell that follows the selection's background style of its row.
class TableCellView : public View {
 public:
  using View::View;
  std::string_view className() const override { return "NSTableCellView"; }
  BackgroundStyle backgroundStyle() const { return backgroundStyle_; }
  virtual void setBackgroundStyle(BackgroundStyle style);

 private:
  BackgroundStyle backgroundStyle_ = BackgroundStyle::normal;
};

// What a drop brings: whether it started in this program, and the file URLs or texts it carries.
struct DraggingInfo {
  bool fromThisApplication = false;
  std::vector<std::string> fileURLs;  // "file://" URLs, as the desktop sends them
};

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfRows(TableView& table) = 0;
  // A drag of the rows begins (return false to refuse it) and ends.
  virtual bool writeRows(TableView&, const std::set<int>&) { return false; }
  virtual void draggingSessionEnded(TableView&) {}
  virtual DragOperation validateDrop(TableView&, const DraggingInfo&, int, DropOperation) { return DragOperation::none; }
  virtual bool acceptDrop(TableView&, const DraggingInfo&, int, DropOperation) { return false; }
};

class TableViewDelegate {
 public:
  virtual ~TableViewDelegate() = default;
  virtual std::shared_ptr<View> viewFor(TableView& table, const TableColumn& column, int row) = 0;
  virtual void selectionDidChange(TableView&) {}
  virtual void didDragTableColumn(TableView&, const TableColumn&) {}
};

// One row's cells, placed side by side by the columns' widths.
class TableRowView : public View {
 public:
  explicit TableRowView(TableView& table, int row) : table_(table), row_(row) {}
  std::string_view className() const override { return "NSTableRowView"; }
  bool isFlipped() const override { return true; }
  int row() const { return row_; }
  void setRow(int row) { row_ = row; }
  // The height the cells ask for under automatic row heights.
  double fittingHeight();

 protected:
  void layout() override;

 private:
  friend class TableView;
  TableView& table_;
  int row_;
};

class TableView : public View {
 public:
  explicit TableView(const Rect& frame = Rect());
  std::string_view className() const override { return "NSTableView"; }
  bool isFlipped() const override { return true; }
  bool acceptsFirstResponder() const override { return true; }

  void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
  void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }

  // Columns, in their visual order.
  const std::vector<std::shared_ptr<TableColumn>>& tableColumns() const { return columns_; }
  void addTableColumn(std::shared_ptr<TableColumn> column);
  void removeTableColumn(const TableColumn& column);
  std::optional<int> columnWithIdentifier(const std::string& identifier) const;
  // Moves a column (a header drag does this, then tells the delegate).
  void moveColumn(int from, int to);
  bool allowsColumnReordering() const { return allowsColumnReordering_; }
  void setAllowsColumnReordering(bool allows) { allowsColumnReordering_ = allows; }
  // Spreads the table's width over the columns, within their limits.
  void sizeToFit();

  // Rows.
  int numberOfRows() const { return rowCount_; }
  // Asks the data source again; row views are made anew, selected indexes still in range kept.
  void reloadData();
  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double height);
  bool usesAutomaticRowHeights() const { return automaticRowHeights_; }
  void setUsesAutomaticRowHeights(bool uses);
  bool usesAlternatingRowBackgroundColors() const { return alternatingRows_; }
  void setUsesAlternatingRowBackgroundColors(bool uses);
  Color backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(Color color);
  Rect rectOfRow(int row);
  // The row at a point of the table's coordinates, or -1.
  int rowAtPoint(Point point);
  // The row's view when the row is visible, else null.
  TableRowView* rowView(int row) const;
  View* viewAtColumn(int column, int row) const;
  // Moves a row's view and its selection, as after the data source moved the row's item.
  void moveRow(int from, int to);
  void scrollRowToVisible(int row);

  // Selection.
  const std::set<int>& selectedRowIndexes() const { return selection_; }
  int selectedRow() const { return selection_.empty() ? -1 : *selection_.begin(); }
  void selectRowIndexes(const std::set<int>& rows, bool byExtendingSelection);
  void deselectAll();
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
  // Whether selected rows show the emphasized style: the table has the focus of its window.
  bool isEmphasized() const;
  // Tells the cells their background style again (after a focus change).
  void updateBackgroundStyles();

  // Drags and drops.
  // The user starts dragging the selected rows (or the row under the pointer); true when allowed.
  bool beginDraggingRows(const std::set<int>& rows);
  void endDragging();
  DragOperation draggingUpdated(const DraggingInfo& info, int row, DropOperation operation);
  bool performDrop(const DraggingInfo& info, int row, DropOperation operation);

  // Keeps row views for the visible rows only.
  void tile();

  void draw(const Rect& dirtyRect) override;
  void mouseDown(const Event& event) override;
  void keyDown(const Event& event) override;
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void updateTrackingAreas() override { tile(); }

 protected:
  void layout() override;

 private:
  friend class TableRowView;
  Rect visibleRect() const;
  void setSelection(std::set<int> rows);
  void placeRowViews();
  double heightOfRow(int row);

  TableViewDataSource* dataSource_ = nullptr;
  TableViewDelegate* delegate_ = nullptr;
  std::vector<std::shared_ptr<TableColumn>> columns_;
  int rowCount_ = 0;
  double rowHeight_ = 24;
  bool automaticRowHeights_ = false;
  bool alternatingRows_ = false;
  bool allowsMultipleSelection_ = false;
  bool allowsColumnReordering_ = true;
  bool focused_ = false;
  Color backgroundColor_ = Color::controlBackgroundColor();
  std::set<int> selection_;
  std::vector<double> rowTops_;  // automatic heights: each row's top, and the total at the end
  std::vector<std::shared_ptr<TableRowView>> rowViews_;  // visible rows, in order
  int anchorRow_ = -1;
};

}  // namespace pellora::platform
