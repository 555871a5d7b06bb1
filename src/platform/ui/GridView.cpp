/*
 * Lays out views in a grid by keeping one layout guide per column and per row, plus two per merged
 * cell, and regenerating all of its constraints whenever anything changes. rebuild() drops the
 * previous set, chains the column guides and the row guides, pins merge spans to their tracks and
 * ties each view to its track or span by its resolved placement. Every setter, addRow and
 * mergeCells ends in rebuild().
 */
#include "platform/ui/GridView.h"

#include <algorithm>

#include "platform/ui/ConstraintMaker.h"

namespace pellora::platform {

namespace {
using A = LayoutAttribute;
using R = LayoutRelation;
using P = GridCellPlacement;

// Tracks and rows keep to their content just below the views' own hugging; the grid hugs its tracks
// below that, so that extra room stays after the last one.
constexpr LayoutPriority trackHug = 249;
constexpr LayoutPriority gridHug = 248;

// The cell's own placement wins, then its column's or row's, then the grid's: with the cell
// inherited, the row center and the grid top, the view is centred.
P resolved(P cell, P track, P grid) {
  if (cell != P::inherited) return cell;
  return track != P::inherited ? track : grid;
}

// The tracks (columns or rows) one after the other from the grid's start edge, each as long as its
// set length or else its content.
template <class Track>
void lineUp(ConstraintMaker& make, GridView* grid, const std::vector<std::unique_ptr<Track>>& tracks, A start, A end,
            A length, double spacing, double Track::*size) {
  // An empty grid gets only a weak zero length along this axis instead of track constraints.
  if (tracks.empty()) {
    make(grid, length, R::equal, nullptr, A::notAnAttribute, 0, gridHug);
    return;
  }
  for (std::size_t index = 0; index < tracks.size(); ++index) {
    LayoutGuide* guide = tracks[index]->guide.get();
    if (index == 0) {
      // The first track starts at the grid's start edge and each later one `spacing` after the
      // previous one ends: with spacing 6 and a first column 40 wide, the second begins at 46.
      make(guide, start, R::equal, grid, start, 0);
    } else {
      make(guide, start, R::equal, tracks[index - 1]->guide.get(), end, spacing);
    }
    const double set = (*tracks[index]).*size;
    // A positive set length is required; zero or less leaves the track with only a weak pull
    // towards zero, so it shrinks to what its views demand.
    if (set > 0) {
      make(guide, length, R::equal, nullptr, A::notAnAttribute, set);
    } else {
      make(guide, length, R::equal, nullptr, A::notAnAttribute, 0, trackHug);
    }
  }
  LayoutGuide* last = tracks.back()->guide.get();
  // The last track may not run past the grid's end; the weak equality then pulls the grid in to
  // meet it.
  make(last, end, R::lessThanOrEqual, grid, end, 0);
  make(last, end, R::equal, grid, end, 0, gridHug);
}

// A view in its track along one axis.
void place(ConstraintMaker& make, View* view, LayoutGuide* track, P placement, A start, A end, A center) {
  // Edges left as inequalities keep the view inside the track while letting it be smaller; center
  // bounds only the start edge, since a centred view inside on one side is inside on the other.
  switch (placement) {
    case P::leading:
      make(view, start, R::equal, track, start, 0);
      make(view, end, R::lessThanOrEqual, track, end, 0);
      break;
    case P::trailing:
      make(view, end, R::equal, track, end, 0);
      make(view, start, R::greaterThanOrEqual, track, start, 0);
      break;
    case P::center:
      make(view, center, R::equal, track, center, 0);
      make(view, start, R::greaterThanOrEqual, track, start, 0);
      break;
    case P::fill:
      make(view, start, R::equal, track, start, 0);
      make(view, end, R::equal, track, end, 0);
      break;
    // none, and inherited when the grid's own placement is inherited, only keeps the view within
    // the track.
    default:
      make(view, start, R::greaterThanOrEqual, track, start, 0);
      make(view, end, R::lessThanOrEqual, track, end, 0);
      break;
  }
}
}  // namespace

GridView::GridView(const Rect& frame) : View(frame) {}

void GridView::setRowSpacing(double spacing) {
  rowSpacing_ = spacing;
  rebuild();
}

void GridView::setColumnSpacing(double spacing) {
  columnSpacing_ = spacing;
  rebuild();
}

void GridView::setXPlacement(GridCellPlacement placement) {
  xPlacement_ = placement;
  rebuild();
}

void GridView::setYPlacement(GridCellPlacement placement) {
  yPlacement_ = placement;
  rebuild();
}

GridView::Row& GridView::addRow(const std::vector<std::shared_ptr<View>>& views) {
  while (columns_.size() < views.size()) {
    auto column = std::make_unique<Column>();
    column->guide = std::make_shared<LayoutGuide>();
    addLayoutGuide(column->guide);
    columns_.push_back(std::move(column));
    // Rows added earlier grow to the new column count so that every row keeps one cell per column.
    for (auto& row : rows_) row->cells.resize(columns_.size());
  }
  auto row = std::make_unique<Row>();
  row->guide = std::make_shared<LayoutGuide>();
  addLayoutGuide(row->guide);
  row->cells.resize(columns_.size());
  for (std::size_t index = 0; index < views.size(); ++index) {
    if (views[index] == nullptr) continue;
    views[index]->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(views[index]);
    row->cells[index].contentView = views[index];
  }
  rows_.push_back(std::move(row));
  rebuild();
  return *rows_.back();
}

void GridView::rebuild() {
  LayoutConstraint::deactivate(generated_);
  generated_.clear();
  ConstraintMaker make{generated_};
  lineUp(make, this, columns_, A::leading, A::trailing, A::width, columnSpacing_, &Column::width);
  lineUp(make, this, rows_, A::top, A::bottom, A::height, rowSpacing_, &Row::height);
  // A merged cell's span runs from its first track's start to its last track's end.
  for (const Merge& merge : merges_) {
    make(merge.columnSpan.get(), A::leading, R::equal, columns_[merge.columns.location]->guide.get(), A::leading, 0);
    make(merge.columnSpan.get(), A::trailing, R::equal,
         columns_[merge.columns.location + merge.columns.length - 1]->guide.get(), A::trailing, 0);
    make(merge.rowSpan.get(), A::top, R::equal, rows_[merge.rows.location]->guide.get(), A::top, 0);
    make(merge.rowSpan.get(), A::bottom, R::equal, rows_[merge.rows.location + merge.rows.length - 1]->guide.get(),
         A::bottom, 0);
  }
  for (std::size_t rowIndex = 0; rowIndex < rows_.size(); ++rowIndex) {
    const Row& row = *rows_[rowIndex];
    for (std::size_t index = 0; index < row.cells.size(); ++index) {
      const Cell& cell = row.cells[index];
      View* view = cell.contentView.get();
      // Empty cells and views no longer in this grid get no constraints.
      if (view == nullptr || view->superview() != this) continue;
      const Merge* merge = mergeOf(index, rowIndex);
      const Column& column = *columns_[index];
      // A cell inside a merge is placed against the merge's span guides instead of its own column
      // and row guides.
      place(make, view, merge != nullptr ? merge->columnSpan.get() : column.guide.get(),
            resolved(cell.xPlacement, column.xPlacement, xPlacement_), A::leading, A::trailing, A::centerX);
      place(make, view, merge != nullptr ? merge->rowSpan.get() : row.guide.get(),
            resolved(cell.yPlacement, row.yPlacement, yPlacement_), A::top, A::bottom, A::centerY);
    }
  }
  LayoutConstraint::activate(generated_);
  setNeedsLayout(true);
}

void GridView::mergeCells(IndexRange horizontalRange, IndexRange verticalRange) {
  // Zero-length ranges and ranges ending past the last column or row are ignored: location 2 and
  // length 2 in a 3-column grid ends at 4, past 3, so nothing happens.
  if (horizontalRange.length == 0 || verticalRange.length == 0 ||
      horizontalRange.location + horizontalRange.length > columns_.size() ||
      verticalRange.location + verticalRange.length > rows_.size()) {
    return;
  }
  for (std::size_t row = verticalRange.location; row < verticalRange.location + verticalRange.length; ++row) {
    for (std::size_t column = horizontalRange.location; column < horizontalRange.location + horizontalRange.length;
         ++column) {
      // The top-leading cell keeps its view; each other covered cell loses its view, which also
      // leaves the grid if it is still a subview here.
      if (row == verticalRange.location && column == horizontalRange.location) continue;
      Cell& covered = rows_[row]->cells[column];
      if (covered.contentView != nullptr && covered.contentView->superview() == this) {
        covered.contentView->removeFromSuperview();
      }
      covered.contentView = nullptr;
    }
  }
  Merge merge{horizontalRange, verticalRange, std::make_shared<LayoutGuide>(), std::make_shared<LayoutGuide>()};
  addLayoutGuide(merge.columnSpan);
  addLayoutGuide(merge.rowSpan);
  merges_.push_back(std::move(merge));
  rebuild();
}

const GridView::Merge* GridView::mergeOf(std::size_t column, std::size_t row) const {
  for (const Merge& merge : merges_) {
    // Ranges are half-open: location 1 with length 2 covers indices 1 and 2. The first stored
    // merge covering the cell is returned.
    if (column >= merge.columns.location && column < merge.columns.location + merge.columns.length &&
        row >= merge.rows.location && row < merge.rows.location + merge.rows.length) {
      return &merge;
    }
  }
  return nullptr;
}

}  // namespace pellora::platform
