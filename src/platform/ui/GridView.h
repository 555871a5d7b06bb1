#pragma once
// A view that places views in rows and columns, through constraints it makes itself: each column is
// as wide as its widest view (or its set width), each row as high as its highest view (or its set
// height), and each view sits in its cell by the cell's, column's (row's) or grid's placement.
#include <memory>
#include <vector>

#include "platform/ui/LayoutGuide.h"
#include "platform/ui/View.h"

namespace pellora::platform {

// A run of rows or columns: the first index and how many.
struct IndexRange {
  std::size_t location = 0;
  std::size_t length = 0;
};

enum class GridCellPlacement { inherited = 0, none = 1, leading = 2, top = 2, trailing = 3, bottom = 3, center = 4, fill = 5 };

class GridView : public View {
 public:
  struct Cell {
    std::shared_ptr<View> contentView;
    GridCellPlacement xPlacement = GridCellPlacement::inherited;
    GridCellPlacement yPlacement = GridCellPlacement::inherited;
  };
  struct Row {
    GridCellPlacement yPlacement = GridCellPlacement::inherited;
    double height = 0;  // 0: as high as its content
    std::vector<Cell> cells;
    std::shared_ptr<LayoutGuide> guide;
    std::size_t numberOfCells() const { return cells.size(); }
  };
  struct Column {
    GridCellPlacement xPlacement = GridCellPlacement::inherited;
    double width = 0;  // 0: as wide as its content
    std::shared_ptr<LayoutGuide> guide;
  };

  explicit GridView(const Rect& frame = Rect());
  std::string_view className() const override { return "NSGridView"; }

  double rowSpacing() const { return rowSpacing_; }
  void setRowSpacing(double spacing);
  double columnSpacing() const { return columnSpacing_; }
  void setColumnSpacing(double spacing);
  GridCellPlacement xPlacement() const { return xPlacement_; }
  void setXPlacement(GridCellPlacement placement);
  GridCellPlacement yPlacement() const { return yPlacement_; }
  void setYPlacement(GridCellPlacement placement);

  // Appends a row of cells holding the views (which become subviews); null leaves a cell empty.
  Row& addRow(const std::vector<std::shared_ptr<View>>& views);
  std::size_t numberOfRows() const { return rows_.size(); }
  std::size_t numberOfColumns() const { return columns_.size(); }
  Row& row(std::size_t index) { return *rows_.at(index); }
  Column& column(std::size_t index) { return *columns_.at(index); }
  Cell& cell(std::size_t column, std::size_t row) { return rows_.at(row)->cells.at(column); }
  // After changing placements or sizes of rows, columns or cells.
  void updatePlacements() { rebuild(); }
  // Makes the cells of the ranges one cell that shows the first (top-leading) cell's view across
  // them; the other cells' views leave the grid. Ranges reaching past the grid are ignored.
  void mergeCells(IndexRange horizontalRange, IndexRange verticalRange);

 private:
  void rebuild();

  double rowSpacing_ = 6;
  double columnSpacing_ = 6;
  GridCellPlacement xPlacement_ = GridCellPlacement::leading;
  GridCellPlacement yPlacement_ = GridCellPlacement::top;
  std::vector<std::unique_ptr<Row>> rows_;
  std::vector<std::unique_ptr<Column>> columns_;
  std::vector<LayoutConstraintPtr> generated_;
  struct Merge {
    IndexRange columns;
    IndexRange rows;
    std::shared_ptr<LayoutGuide> columnSpan;
    std::shared_ptr<LayoutGuide> rowSpan;
  };
  std::vector<Merge> merges_;
  // The merge the cell belongs to, if any.
  const Merge* mergeOf(std::size_t column, std::size_t row) const;
};

}  // namespace pellora::platform
