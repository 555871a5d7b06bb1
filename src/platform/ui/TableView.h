#pragma once
// A view-based table: the data source tells the number of rows, the delegate makes one cell view
// per visible (row, column). Only rows that are visible (in the enclosing clip view) have views;
// each row view sets its cells' frames itself, so rows never enter the window's constraint engine.
// Selection is an ascending set of row indexes; the delegate hears of every real change, made by
// the user or by code. A drag of rows starts when the data source writes them to a pasteboard;
// drops arrive as DraggingInfo (from the backend or from tests) at a row, between rows ("above")
// or onto one ("on"), shown by a drop indicator while the pointer is over the table.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/DraggingInfo.h"
#include "platform/ui/RowHeights.h"
#include "platform/ui/TableColumn.h"
#include "platform/ui/View.h"

namespace pellora::platform {

class TableHeaderView;
class TableView;

enum class BackgroundStyle { normal, emphasized };
enum class DropOperation { on, above };
// Lines drawn between cells in the grid colour, or'ed together.
namespace gridLine {
inline constexpr unsigned none = 0;
inline constexpr unsigned solidVertical = 1;
inline constexpr unsigned solidHorizontal = 2;
}  // namespace gridLine
// How columns follow the table's width: not at all, or spread evenly over them within their limits.
enum class ColumnAutoresizingStyle { none, uniform };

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

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfRows(TableView& table) = 0;
  // A drag of the rows begins: write them to the pasteboard, or return false to refuse the drag.
  virtual bool writeRows(TableView&, const std::set<int>&, DraggingPasteboard&) { return false; }
  // The drag that writeRows began is over (dropped here, elsewhere, or cancelled).
  virtual void draggingSessionEnded(TableView&, DragOperation) {}
  virtual DragOperation validateDrop(TableView&, const DraggingInfo&, int, DropOperation) { return DragOperation::none; }
  virtual bool acceptDrop(TableView&, const DraggingInfo&, int, DropOperation) { return false; }
};

class TableViewDelegate {
 public:
  virtual ~TableViewDelegate() = default;
  virtual std::shared_ptr<View> viewFor(TableView& table, const TableColumn& column, int row) = 0;
  virtual void selectionDidChange(TableView&) {}
  // Whether the user may select the row (code may select any).
  virtual bool shouldSelectRow(TableView&, int) { return true; }
  virtual void didDragTableColumn(TableView&, const TableColumn&) {}
};

// Where a drop would land: between rows (above `row`; row == numberOfRows is after the last) or onto it.
struct TableDropTarget {
  int row = 0;
  DropOperation operation = DropOperation::above;
  bool operator==(const TableDropTarget&) const = default;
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
  TableViewDelegate* delegate() const { return delegate_; }

  // The titles above the columns, which the enclosing scroll view places above its clip view. A
  // table has none unless one is given; a header made for another table is ignored.
  TableHeaderView* headerView() const { return headerView_.get(); }
  void setHeaderView(std::shared_ptr<TableHeaderView> header);
  // The space left between neighbouring cells inside their rows (none by default).
  Size intercellSpacing() const { return intercellSpacing_; }
  void setIntercellSpacing(Size spacing);
  // The lines between cells (gridLine flags) and their colour.
  unsigned gridStyleMask() const { return gridStyleMask_; }
  void setGridStyleMask(unsigned mask);
  Color gridColor() const { return gridColor_; }
  void setGridColor(Color color);

  // Columns, in their visual order.
  const std::vector<std::shared_ptr<TableColumn>>& tableColumns() const { return columns_; }
  void addTableColumn(std::shared_ptr<TableColumn> column);
  void removeTableColumn(const TableColumn& column);
  std::optional<int> columnWithIdentifier(const std::string& identifier) const;
  // Moves a column; a header drag does this, then tells the delegate.
  void moveColumn(int from, int to);
  bool allowsColumnReordering() const { return allowsColumnReordering_; }
  void setAllowsColumnReordering(bool allows) { allowsColumnReordering_ = allows; }
  // Spreads the table's width over the columns, within their limits.
  void sizeToFit();
  // Uniform (the default): the columns fill the visible width whenever it changes.
  ColumnAutoresizingStyle columnAutoresizingStyle() const { return columnAutoresizingStyle_; }
  void setColumnAutoresizingStyle(ColumnAutoresizingStyle style);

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
  // New rows at the indexes (ascending, each counted after the ones before are in), as after the
  // data source inserted items there; later rows and the selection shift down.
  void insertRows(const std::set<int>& rows);
  // Between the two, row changes only count rows: views are asked for at the end, when the data
  // source has caught up.
  void beginUpdates() { ++updateDepth_; }
  void endUpdates();
  void scrollRowToVisible(int row);

  // Selection.
  const std::set<int>& selectedRowIndexes() const { return selection_; }
  int selectedRow() const { return selection_.empty() ? -1 : *selection_.begin(); }
  void selectRowIndexes(const std::set<int>& rows, bool byExtendingSelection);
  void deselectAll();
  // Every row the user may select, where several may be (Select All).
  void selectAll();
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
  // When false, the user cannot take the last selected row away (a click outside the rows keeps it).
  bool allowsEmptySelection() const { return allowsEmptySelection_; }
  void setAllowsEmptySelection(bool allows) { allowsEmptySelection_ = allows; }
  // Whether selected rows show the emphasized style: the table has the focus of its window.
  bool isEmphasized() const;
  // Tells the cells their background style again (after a focus change).
  void updateBackgroundStyles();

  // Drags and drops.
  // The data source writes the rows to a new pasteboard; none when it refuses the drag. A drag of the
  // mouse from a row does this and hands the pasteboard to the desktop's drag.
  std::optional<DraggingPasteboard> beginDraggingRows(const std::set<int>& rows);
  // The drag is over; the data source hears of it.
  void endDragging(DragOperation operation = DragOperation::none);
  // The data source's answer for a drop at a given place, and the drop itself (refused unless that
  // answer allows it).
  DragOperation validateDrop(const DraggingInfo& info, int row, DropOperation operation);
  bool performDrop(const DraggingInfo& info, int row, DropOperation operation);
  // Where the pointer (in the table's coordinates) proposes a drop: onto the middle half of a row,
  // else between the rows nearest; after the last row below them.
  TableDropTarget proposedDropTarget(Point point) const;
  // The place of the drop indicator, while a drag is over the table.
  const std::optional<TableDropTarget>& dropTarget() const { return dropTarget_; }

  // The pointer's drops: the proposed place, retried between rows when the data source refuses a
  // drop onto a row; the indicator follows.
  DragOperation draggingUpdated(const DraggingInfo& info) override;
  void draggingExited() override;
  bool performDragOperation(const DraggingInfo& info) override;

  // Keeps row views for the visible rows only.
  void tile();

  void draw(const Rect& dirtyRect) override;
  void mouseDown(const Event& event) override;
  void mouseDragged(const Event& event) override;
  void mouseUp(const Event& event) override;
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
  void spreadColumnWidths(double available);
  double heightOfRow(int row) const;
  void ensureRowHeights();
  bool userMaySelect(int row);
  // The row a navigation key moves the selection to (arrows, pages, Home, End; none for other keys).
  std::optional<int> rowForKey(int key, bool extending);
  void setDropTarget(std::optional<TableDropTarget> target);
  void placeDropIndicator();
  void drawGrid(const Rect& dirtyRect, int first, int last);

  TableViewDataSource* dataSource_ = nullptr;
  TableViewDelegate* delegate_ = nullptr;
  std::vector<std::shared_ptr<TableColumn>> columns_;
  int rowCount_ = 0;
  double rowHeight_ = 24;
  bool automaticRowHeights_ = false;
  bool alternatingRows_ = false;
  bool allowsMultipleSelection_ = false;
  bool allowsEmptySelection_ = true;
  bool allowsColumnReordering_ = true;
  ColumnAutoresizingStyle columnAutoresizingStyle_ = ColumnAutoresizingStyle::uniform;
  bool focused_ = false;
  Color backgroundColor_ = Color::controlBackgroundColor();
  std::shared_ptr<TableHeaderView> headerView_;
  Size intercellSpacing_;
  unsigned gridStyleMask_ = gridLine::none;
  Color gridColor_ = Color::gridColor();
  std::set<int> selection_;
  RowHeights heights_;  // under automatic heights: each row's height, measured once it was shown
  std::vector<std::shared_ptr<TableRowView>> rowViews_;  // visible rows, in order
  int anchorRow_ = -1;
  int cursorRow_ = -1;  // the row the keys moved to last
  int updateDepth_ = 0;
  // A press on a row: where, and whether a click (no drag) then selects that row alone.
  int pressedRow_ = -1;
  Point pressedPoint_;
  bool selectOnMouseUp_ = false;
  bool dragging_ = false;
  std::optional<TableDropTarget> dropTarget_;
  std::shared_ptr<View> dropIndicator_;
};

}  // namespace pellora::platform
