/*
 * A table that keeps row views only for the rows in sight; each row view holds one cell view per
 * column, made on demand by the delegate. tile() does the main work: it sizes the table to its
 * columns and rows, spreads the column widths under uniform resizing, drops row views that
 * scrolled out and builds the ones that came in, measures them under automatic heights, and then
 * places the rows and the drop indicator. Row positions come from either the fixed rowHeight_ or
 * heights_, which ensureRowHeights, insertRows and moveRow keep in step with rowCount_. Mouse, key
 * and drag handling all change the selection through setSelection, which refreshes the cell styles
 * and tells the delegate. While updateDepth_ is above zero, tile does nothing; endUpdates tiles
 * once the depth drops back to zero.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ui/ClipView.h"
#include "platform/ui/DraggingSession.h"
#include "platform/ui/DrawingContext.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableHeaderView.h"
#include "platform/ui/Window.h"

namespace pellora::platform {

namespace {
// The columns end where a shown vertical scroller begins, so none lies under it.
double scrollerWidthBeside(const View* clip) {
  // Only a ScrollView directly around the clip view counts; any other arrangement gives a width of
  // 0.
  const auto* scroll = clip ? dynamic_cast<const ScrollView*>(clip->superview()) : nullptr;
  return scroll ? scroll->verticalScrollerWidth() : 0;
}
}  // namespace

namespace {
// A drag starts once the pointer moved this far from the press.
constexpr double dragThreshold = 4;

// The line between rows (or the frame around one) where a drop would land; it takes no clicks.
class DropIndicatorView : public View {
 public:
  explicit DropIndicatorView(bool onRow) : onRow_(onRow) {}
  bool isFlipped() const override { return true; }
  // Returning null lets presses pass through to the rows beneath.
  View* hitTest(Point) override { return nullptr; }
  void draw(const Rect&) override {
    DrawingContext* context = DrawingContext::current();
    if (context == nullptr) return;
    context->setStrokeColor(Color::controlAccentColor());
    context->setFillColor(Color::controlAccentColor());
    if (onRow_) {
      // On-row target: a 2-point frame, inset 1 point, around the whole row.
      context->frameRect(Rect(1, 1, bounds().width() - 2, bounds().height() - 2), 2);
      return;
    }
    const double mid = bounds().height() / 2;
    // Between-row target: a 2-point line across the vertical middle, starting just right of a
    // small ring at the left edge.
    context->fillRect(Rect(6, mid - 1, bounds().width() - 6, 2), CompositingOperation::sourceOver);
    context->frameRect(Rect(1, mid - 2.5, 5, 5), 1.5);
  }
  bool onRow() const { return onRow_; }

 private:
  bool onRow_;
};
}  // namespace

void TableCellView::setBackgroundStyle(BackgroundStyle style) {
  backgroundStyle_ = style;
  setNeedsDisplay(true);
}

double TableRowView::fittingHeight() {
  double height = 0;
  for (const auto& cell : subviews()) {
    // Cells placed by frame count with their current height, and constraint-based cells with their
    // fitting height; the tallest one wins. A row with no cells gives 0, which tile replaces with
    // rowHeight_.
    if (cell->translatesAutoresizingMaskIntoConstraints()) height = std::max(height, cell->frame().height());
    else height = std::max(height, cell->fittingSize().height);
  }
  return height;
}

// Frame-managed: each cell fills its column's slice of the row, less half the intercell spacing
// on each side.
void TableRowView::layout() {
  double x = 0;
  const auto& columns = table_.tableColumns();
  const auto& cells = subviews();
  const Size spacing = table_.intercellSpacing();
  // Stops at whichever runs out first, columns or cells, so extra cells are not placed.
  for (std::size_t index = 0; index < columns.size() && index < cells.size(); ++index) {
    const double width = columns[index]->width();
    // With widths 100 and 80 and a spacing of 4 by 2, the second cell gets x 102, y 1, width 76
    // and the row height less 2.
    cells[index]->setFrame(Rect(x + spacing.width / 2, spacing.height / 2, std::max(0.0, width - spacing.width),
                                std::max(0.0, frame().height() - spacing.height)));
    x += width;
  }
}

TableView::TableView(const Rect& frame) : View(frame) {}

void TableView::addTableColumn(std::shared_ptr<TableColumn> column) {
  // Every column change reloads, so each row is built again with one cell per column.
  columns_.push_back(std::move(column));
  reloadData();
}

void TableView::removeTableColumn(const TableColumn& column) {
  // Matches by identity, not by identifier: every entry that points at this column is removed.
  std::erase_if(columns_, [&column](const auto& each) { return each.get() == &column; });
  reloadData();
}

std::optional<int> TableView::columnWithIdentifier(const std::string& identifier) const {
  for (std::size_t index = 0; index < columns_.size(); ++index)
    if (columns_[index]->identifier() == identifier) return static_cast<int>(index);
  return std::nullopt;
}

void TableView::moveColumn(int from, int to) {
  const int count = static_cast<int>(columns_.size());
  // Out-of-range or equal indexes do nothing.
  if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
  // The copy holds the column alive between the erase and the insert.
  auto column = columns_[from];
  columns_.erase(columns_.begin() + from);
  columns_.insert(columns_.begin() + to, column);
  for (const auto& row : rowViews_) {
    // Cells move with their columns, so subview i of each row stays the cell of column i, which
    // row layout and viewAtColumn depend on.
    auto cell = row->subviews()[from];
    cell->removeFromSuperview();
    row->insertSubview(cell, static_cast<std::size_t>(to));
    row->setNeedsLayout(true);
  }
  placeRowViews();
}

void TableView::setHeaderView(std::shared_ptr<TableHeaderView> header) {
  // A header made for another table is refused.
  if (header != nullptr && &header->tableView() != this) return;
  if (headerView_ != nullptr) headerView_->removeFromSuperview();
  headerView_ = std::move(header);
  // The header does not sit inside the table, so layout is asked of the view two levels up, the
  // clip view's superview.
  if (superview() != nullptr && superview()->superview() != nullptr) superview()->superview()->setNeedsLayout(true);
}

void TableView::setIntercellSpacing(Size spacing) {
  intercellSpacing_ = spacing;
  for (const auto& row : rowViews_) row->setNeedsLayout(true);
  placeRowViews();
}

void TableView::setGridStyleMask(unsigned mask) {
  gridStyleMask_ = mask;
  setNeedsDisplay(true);
}

void TableView::setGridColor(Color color) {
  gridColor_ = color;
  setNeedsDisplay(true);
}

void TableView::sizeToFit() {
  // Fits the columns to the superview's width less any vertical scroller shown beside it, or to
  // the table's own width when it has no superview.
  spreadColumnWidths(superview() ? superview()->bounds().width() - scrollerWidthBeside(superview())
                                 : frame().width());
  placeRowViews();
}

void TableView::setColumnAutoresizingStyle(ColumnAutoresizingStyle style) {
  columnAutoresizingStyle_ = style;
  tile();
}

void TableView::spreadColumnWidths(double available) {
  double total = 0;
  for (const auto& column : columns_) total += column->width();
  // Spread the difference over the columns that can still give or take, until none can.
  for (int pass = 0; pass < 4 && std::abs(available - total) > 0.5; ++pass) {
    std::vector<TableColumn*> free;
    for (const auto& column : columns_) {
      // A column can grow only while it is below its maximum, and shrink only while it is above
      // its minimum.
      if (available > total ? column->width() < column->maxWidth() : column->width() > column->minWidth())
        free.push_back(column.get());
    }
    if (free.empty()) break;
    const double share = (available - total) / static_cast<double>(free.size());
    // setWidth clamps, so a column may take less than its share; the next pass spreads what is
    // left.
    for (TableColumn* column : free) column->setWidth(column->width() + share);
    total = 0;
    for (const auto& column : columns_) total += column->width();
  }
}

void TableView::reloadData() {
  // A negative count from the data source counts as zero.
  rowCount_ = dataSource_ ? std::max(0, dataSource_->numberOfRows(*this)) : 0;
  // The rows let go only once the new ones are made: what a new cell asks for again (the same
  // values over the same files) is still there to be shared rather than built anew.
  const auto previousRows = std::exchange(rowViews_, {});
  for (const auto& row : previousRows) row->removeFromSuperview();
  // Measured heights are dropped here; ensureRowHeights inside tile sizes them again for the new
  // row count.
  heights_.reset(0, rowHeight_);
  std::set<int> kept;
  // Selected rows past the new end are dropped, and the delegate hears of it only when that
  // changed the set.
  for (int row : selection_)
    if (row < rowCount_) kept.insert(row);
  const bool changed = kept != selection_;
  selection_ = std::move(kept);
  tile();
  setNeedsDisplay(true);
  if (changed && delegate_) delegate_->selectionDidChange(*this);
}

void TableView::setRowHeight(double height) {
  rowHeight_ = height;
  reloadData();
}

void TableView::setUsesAutomaticRowHeights(bool uses) {
  automaticRowHeights_ = uses;
  reloadData();
}

void TableView::setUsesAlternatingRowBackgroundColors(bool uses) {
  alternatingRows_ = uses;
  setNeedsDisplay(true);
}

void TableView::setBackgroundColor(Color color) {
  backgroundColor_ = color;
  setNeedsDisplay(true);
}

double TableView::heightOfRow(int row) const {
  // Until heights_ has been sized, the fixed height applies to every row.
  if (!automaticRowHeights_ || heights_.empty()) return rowHeight_;
  return heights_.height(row);
}

void TableView::ensureRowHeights() {
  // Resets only when the count differs, so heights already measured survive repeated tiling.
  if (automaticRowHeights_ && heights_.count() != rowCount_) heights_.reset(rowCount_, rowHeight_);
}

Rect TableView::rectOfRow(int row) {
  double width = 0;
  for (const auto& column : columns_) width += column->width();
  // Rows span at least the table's width, even when the columns add up to less.
  width = std::max(width, frame().width());
  if (automaticRowHeights_ && !heights_.empty()) return Rect(0, heights_.top(row), width, heightOfRow(row));
  // Fixed heights: with rowHeight_ 20, row 3 runs from y 60 to y 80.
  return Rect(0, row * rowHeight_, width, rowHeight_);
}

int TableView::rowAtPoint(Point point) {
  if (point.y < 0 || rowCount_ == 0) return -1;
  if (automaticRowHeights_ && !heights_.empty()) return heights_.rowAt(point.y);
  // With rowHeight_ 20, y 65 gives row 3; a y below the last row gives -1.
  const int row = static_cast<int>(point.y / rowHeight_);
  return row < rowCount_ ? row : -1;
}

TableRowView* TableView::rowView(int row) const {
  for (const auto& view : rowViews_)
    if (view->row() == row) return view.get();
  return nullptr;
}

View* TableView::viewAtColumn(int column, int row) const {
  TableRowView* view = rowView(row);
  if (!view || column < 0 || column >= static_cast<int>(view->subviews().size())) return nullptr;
  return view->subviews()[column].get();
}

Rect TableView::visibleRect() const {
  // Inside a clip view, the visible part is what the clip shows; otherwise it is the whole bounds.
  if (auto* clip = dynamic_cast<ClipView*>(superview())) return clip->documentVisibleRect();
  return bounds();
}

void TableView::tile() {
  // The table is as tall as its rows and at least as wide as its columns; it fills its clip view.
  if (updateDepth_ > 0) return;
  ensureRowHeights();
  auto* clip = dynamic_cast<ClipView*>(superview());
  const double scrollerWidth = scrollerWidthBeside(clip);
  if (clip && columnAutoresizingStyle_ == ColumnAutoresizingStyle::uniform && clip->bounds().width() > scrollerWidth)
    spreadColumnWidths(clip->bounds().width() - scrollerWidth);
  double width = 0;
  for (const auto& column : columns_) width += column->width();
  if (clip) width = std::max(width, clip->bounds().width());
  double height = automaticRowHeights_ ? heights_.total() : rowCount_ * rowHeight_;
  // Filling the clip keeps the background and grid painted below the last row.
  if (clip) height = std::max(height, clip->bounds().height());
  if (frame().size != Size{width, height}) setFrameSize(Size{width, height});

  // Nothing shows before the table is placed: rows wait for its first layout.
  if (!superview()) {
    for (const auto& view : rowViews_) view->removeFromSuperview();
    rowViews_.clear();
    return;
  }
  const Rect visible = visibleRect();
  int first = rowAtPoint({0, std::max(0.0, visible.minY())});
  // The 0.01 stops a visible bottom that lies exactly on a row boundary from counting the next
  // row.
  int last = rowAtPoint({0, std::max(0.0, visible.maxY() - 0.01)});
  if (first < 0) first = 0;
  // A visible bottom past the rows runs to the last row.
  if (last < 0) last = rowCount_ - 1;
  // Rows that scrolled out go; rows that came in are made.
  std::vector<std::shared_ptr<TableRowView>> kept;
  for (const auto& view : rowViews_) {
    if (view->row() >= first && view->row() <= last) kept.push_back(view);
    else view->removeFromSuperview();
  }
  rowViews_.clear();
  bool heightsChanged = false;
  // Rows already on screen keep their views and cells; only the missing rows are built.
  for (int row = first; row <= last && row < rowCount_; ++row) {
    auto found = std::find_if(kept.begin(), kept.end(), [row](const auto& view) { return view->row() == row; });
    if (found != kept.end()) {
      rowViews_.push_back(*found);
      continue;
    }
    auto view = std::make_shared<TableRowView>(*this, row);
    for (const auto& column : columns_) {
      // With no delegate, or no cell from it, a column gets an empty view, so cell indexes still
      // match column indexes.
      std::shared_ptr<View> cell = delegate_ ? delegate_->viewFor(*this, *column, row) : nullptr;
      view->addSubview(cell ? cell : std::make_shared<View>());
    }
    addSubview(view);
    rowViews_.push_back(view);
    if (automaticRowHeights_) {
      const double fitting = view->fittingHeight();
      // A row whose cells report no height keeps rowHeight_.
      const double wanted = fitting > 0 ? fitting : rowHeight_;
      if (std::abs(wanted - heightOfRow(row)) > 0.001) {
        heights_.set(row, wanted);
        heightsChanged = true;
      }
    }
  }
  if (heightsChanged) {
    // Measuring changed some heights, so the frame takes the new total before the rows are placed
    // at their new tops.
    setFrameSize(Size{width, heights_.total()});
  }
  placeRowViews();
  updateBackgroundStyles();
  placeDropIndicator();
}

void TableView::placeRowViews() {
  for (const auto& view : rowViews_) {
    // Laid out directly, so the cells are in place now rather than at the next layout pass.
    view->setFrame(rectOfRow(view->row()));
    view->layout();
  }
  setNeedsDisplay(true);
}

void TableView::layout() { tile(); }

void TableView::moveRow(int from, int to) {
  // Out-of-range or equal indexes do nothing.
  if (from < 0 || from >= rowCount_ || to < 0 || to >= rowCount_ || from == to) return;
  // The rows between shift by one, their views and their selection with them.
  auto shifted = [from, to](int row) {
    // Example: a move from 1 to 3 maps 1 to 3, 2 to 1 and 3 to 2; rows outside 1 to 3 keep their
    // index.
    if (row == from) return to;
    if (from < to && row > from && row <= to) return row - 1;
    if (to < from && row >= to && row < from) return row + 1;
    return row;
  };
  for (const auto& view : rowViews_) view->setRow(shifted(view->row()));
  // rowViews_ is kept in row order.
  std::sort(rowViews_.begin(), rowViews_.end(), [](const auto& a, const auto& b) { return a->row() < b->row(); });
  std::set<int> moved;
  for (int row : selection_) moved.insert(shifted(row));
  // heights_ moves only when it is fully sized; otherwise tile measures again.
  if (automaticRowHeights_ && heights_.count() == rowCount_) heights_.move(from, to);
  tile();
  // Setting the selection after tiling lets the refreshed styles reach the row views that tile
  // kept and made.
  setSelection(std::move(moved));
}

void TableView::insertRows(const std::set<int>& rows) {
  for (int inserted : rows) {
    // Indexes are taken in ascending order, each one against the count already grown by the
    // earlier ones, and out-of-range ones are skipped. Example: inserting {0, 2} into rows A B
    // gives new, A, new, B.
    if (inserted < 0 || inserted > rowCount_) continue;
    for (const auto& view : rowViews_)
      if (view->row() >= inserted) view->setRow(view->row() + 1);
    std::set<int> shifted;
    for (int row : selection_) shifted.insert(row >= inserted ? row + 1 : row);
    selection_ = std::move(shifted);
    if (automaticRowHeights_ && heights_.count() == rowCount_) heights_.insert(inserted, rowHeight_);
    ++rowCount_;
  }
  tile();
  updateBackgroundStyles();
  setNeedsDisplay(true);
}

void TableView::endUpdates() {
  // Only the outermost endUpdates tiles; a call at depth 0 does nothing.
  if (updateDepth_ > 0 && --updateDepth_ == 0) tile();
}

void TableView::scrollRowToVisible(int row) {
  auto* clip = dynamic_cast<ClipView*>(superview());
  if (!clip || row < 0 || row >= rowCount_) return;
  // Under automatic heights the rows come into sight measured, which moves the row: once more then.
  for (int pass = 0; pass < (automaticRowHeights_ ? 2 : 1); ++pass) {
    const Rect target = rectOfRow(row);
    const Rect visible = clip->documentVisibleRect();
    // Scrolls as little as it can: a row above the view lines up its top with the visible top, and
    // a row below lines up its bottom with the visible bottom.
    if (target.minY() < visible.minY()) clip->scrollToPoint({visible.minX(), target.minY()});
    else if (target.maxY() > visible.maxY()) clip->scrollToPoint({visible.minX(), target.maxY() - visible.height()});
    tile();
  }
}

void TableView::selectRowIndexes(const std::set<int>& rows, bool byExtendingSelection) {
  std::set<int> wanted = byExtendingSelection ? selection_ : std::set<int>();
  for (int row : rows)
    if (row >= 0 && row < rowCount_) wanted.insert(row);
  // With single selection, and more than one row wanted, only the highest row asked for stays.
  if (!allowsMultipleSelection_ && wanted.size() > 1) wanted = {*rows.rbegin()};
  setSelection(std::move(wanted));
}

void TableView::deselectAll() { setSelection({}); }

void TableView::selectAll() {
  // Works only with multiple selection, and leaves out the rows the delegate refuses.
  if (!allowsMultipleSelection_) return;
  std::set<int> rows;
  for (int row = 0; row < rowCount_; ++row)
    if (userMaySelect(row)) rows.insert(row);
  setSelection(std::move(rows));
}

// Without a delegate, every row may be selected.
bool TableView::userMaySelect(int row) { return !delegate_ || delegate_->shouldSelectRow(*this, row); }

void TableView::setSelection(std::set<int> rows) {
  // An equal set neither refreshes the styles nor notifies the delegate.
  if (rows == selection_) return;
  selection_ = std::move(rows);
  updateBackgroundStyles();
  setNeedsDisplay(true);
  if (delegate_) delegate_->selectionDidChange(*this);
}

bool TableView::isEmphasized() const {
  const Window* owner = window();
  if (!owner) {
    // A table without a window of its own takes the window of its topmost ancestor.
    const View* root = this;
    while (root->superview()) root = root->superview();
    owner = root->window();
  }
  // Emphasized only while the table has focus and is that window's first responder.
  return focused_ && owner && owner->firstResponder() == this;
}

void TableView::updateBackgroundStyles() {
  const bool emphasized = isEmphasized();
  for (const auto& view : rowViews_) {
    const BackgroundStyle style =
        emphasized && selection_.count(view->row()) ? BackgroundStyle::emphasized : BackgroundStyle::normal;
    for (const auto& cell : view->subviews())
      if (auto* tableCell = dynamic_cast<TableCellView*>(cell.get()); tableCell && tableCell->backgroundStyle() != style)
        tableCell->setBackgroundStyle(style);
  }
}

bool TableView::becomeFirstResponder() {
  focused_ = true;
  updateBackgroundStyles();
  setNeedsDisplay(true);
  return true;
}

bool TableView::resignFirstResponder() {
  focused_ = false;
  updateBackgroundStyles();
  setNeedsDisplay(true);
  return true;
}

void TableView::mouseDown(const Event& event) {
  const Point point = convertPointFromView(event.locationInWindow, nullptr);
  const int row = rowAtPoint(point);
  pressedRow_ = row;
  pressedPoint_ = point;
  selectOnMouseUp_ = false;
  // A press below the rows clears the selection, but only where an empty selection is allowed.
  if (row < 0) {
    if (allowsEmptySelection_) deselectAll();
    return;
  }
  if (!userMaySelect(row)) return;
  cursorRow_ = row;
  // Command toggles a single row; Shift selects the range from the anchor, which a plain press or
  // a Command press sets.
  const bool extend = allowsMultipleSelection_ && (event.modifierFlags & modifierFlag::command);
  const bool range = allowsMultipleSelection_ && (event.modifierFlags & modifierFlag::shift) && anchorRow_ >= 0;
  if (range) {
    std::set<int> rows;
    // Example: with the anchor at 2, a Shift-press on row 5 selects rows 2 to 5, skipping any the
    // delegate refuses.
    for (int each = std::min(anchorRow_, row); each <= std::max(anchorRow_, row); ++each)
      if (userMaySelect(each)) rows.insert(each);
    setSelection(std::move(rows));
    return;
  }
  anchorRow_ = row;
  if (extend) {
    std::set<int> rows = selection_;
    if (!rows.erase(row)) rows.insert(row);
    // A Command toggle that would empty the selection is ignored when an empty selection is not
    // allowed.
    if (rows.empty() && !allowsEmptySelection_) return;
    setSelection(std::move(rows));
  } else if (selection_.count(row) && selection_.size() > 1) {
    // A press inside a multiple selection may start a drag of all of it: a plain click narrows it
    // to the row only when the button comes up.
    selectOnMouseUp_ = true;
  } else {
    setSelection({row});
  }
}

void TableView::mouseDragged(const Event& event) {
  if (dragging_ || pressedRow_ < 0) return;
  const Point point = convertPointFromView(event.locationInWindow, nullptr);
  // Movement of less than dragThreshold points from the press still counts as a click.
  if (std::hypot(point.x - pressedPoint_.x, point.y - pressedPoint_.y) < dragThreshold) return;
  // A press on a selected row drags the whole selection; a press anywhere else drags only the
  // pressed row.
  const std::set<int> rows = selection_.count(pressedRow_) ? selection_ : std::set<int>{pressedRow_};
  // Clearing the press means mouseUp will not narrow the selection, and further drag events start
  // no second drag.
  pressedRow_ = -1;
  selectOnMouseUp_ = false;
  std::optional<DraggingPasteboard> pasteboard = beginDraggingRows(rows);
  if (!pasteboard) return;
  dragging_ = true;
  // The drag shows the dragged rows that are in sight.
  Rect image;
  const Rect visible = visibleRect();
  for (int row : rows) {
    const Rect rect = rectOfRow(row).intersection(visible);
    // The drag image is the union of the visible parts of the dragged rows.
    if (!rect.isEmpty()) image = image.isEmpty() ? rect : image.unionWith(rect);
  }
  // The weak reference keeps the end-of-drag callback from holding the table alive, and from
  // reaching it once it is gone.
  std::weak_ptr<View> weakSelf = weak_from_this();
  DraggingSession::begin(*this, *pasteboard, image, [weakSelf](DragOperation operation) {
    if (auto self = std::static_pointer_cast<TableView>(weakSelf.lock())) self->endDragging(operation);
  });
}

void TableView::mouseUp(const Event&) {
  // The narrowing that mouseDown put off happens here, unless a drag began in between.
  if (selectOnMouseUp_ && pressedRow_ >= 0 && pressedRow_ < rowCount_) setSelection({pressedRow_});
  selectOnMouseUp_ = false;
  pressedRow_ = -1;
}

void TableView::keyDown(const Event& event) {
  const std::optional<int> target = rowForKey(event.keyCode, event.modifierFlags & modifierFlag::shift);
  if (!target) {
    View::keyDown(event);
    return;
  }
  if (rowCount_ == 0) return;
  // Arrow and page keys may point past either end; the target is clamped to the existing rows.
  const int row = std::clamp(*target, 0, rowCount_ - 1);
  if (!userMaySelect(row)) return;
  const bool extend = allowsMultipleSelection_ && (event.modifierFlags & modifierFlag::shift) && !selection_.empty();
  if (extend) {
    // A selection made elsewhere (by the program) extends from its far end.
    if (!selection_.count(anchorRow_)) anchorRow_ = row > *selection_.rbegin() ? *selection_.begin() : *selection_.rbegin();
    std::set<int> rows;
    for (int each = std::min(anchorRow_, row); each <= std::max(anchorRow_, row); ++each)
      if (userMaySelect(each)) rows.insert(each);
    setSelection(std::move(rows));
  } else {
    anchorRow_ = row;
    setSelection({row});
  }
  cursorRow_ = row;
  scrollRowToVisible(row);
}

std::optional<int> TableView::rowForKey(int key, bool extending) {
  // Where the keys move from: the end a Shift-extension moved last, else the selection's edge in the
  // key's direction.
  const bool forwards = key == keyCode::downArrow || key == keyCode::pageDown;
  int from = -1;
  // A Shift extension goes on from cursorRow_, the end it moved last, as long as that row is still
  // selected.
  if (extending && selection_.count(cursorRow_)) from = cursorRow_;
  else if (!selection_.empty()) from = forwards ? *selection_.rbegin() : *selection_.begin();
  switch (key) {
    case keyCode::home:
      return 0;
    case keyCode::end:
      return rowCount_ - 1;
    case keyCode::downArrow:
      // With nothing selected, Down starts at the first row and Up at the last.
      return from < 0 ? 0 : from + 1;
    case keyCode::upArrow:
      return from < 0 ? rowCount_ - 1 : from - 1;
    case keyCode::pageDown:
    case keyCode::pageUp: {
      // A page: as many whole rows as the visible part holds, less the one that stays in sight.
      const int start = from < 0 ? (forwards ? 0 : rowCount_ - 1) : from;
      const double shown = visibleRect().height();
      // Example: 200 points visible and rows 20 high: 10 rows fit, so a page moves 9 rows, and
      // never fewer than 1.
      const int rows = std::max(1, static_cast<int>(shown / std::max(1.0, heightOfRow(std::max(0, start)))) - 1);
      return forwards ? start + rows : start - rows;
    }
    default:
      return std::nullopt;
  }
}

std::optional<DraggingPasteboard> TableView::beginDraggingRows(const std::set<int>& rows) {
  DraggingPasteboard pasteboard;
  // There is no drag without a data source, with no rows, or when the data source writes nothing.
  if (!dataSource_ || rows.empty() || !dataSource_->writeRows(*this, rows, pasteboard)) return std::nullopt;
  return pasteboard;
}

void TableView::endDragging(DragOperation operation) {
  dragging_ = false;
  if (dataSource_) dataSource_->draggingSessionEnded(*this, operation);
}

DragOperation TableView::validateDrop(const DraggingInfo& info, int row, DropOperation operation) {
  return dataSource_ ? dataSource_->validateDrop(*this, info, row, operation) : DragOperation::none;
}

bool TableView::performDrop(const DraggingInfo& info, int row, DropOperation operation) {
  // A drop is validated again before it is accepted.
  if (!dataSource_ || validateDrop(info, row, operation) == DragOperation::none) return false;
  return dataSource_->acceptDrop(*this, info, row, operation);
}

TableDropTarget TableView::proposedDropTarget(Point point) const {
  const int row = const_cast<TableView*>(this)->rowAtPoint(point);
  // Off the rows: above the table the drop goes before row 0, anywhere else after the last row.
  if (row < 0) return {point.y < 0 ? 0 : rowCount_, DropOperation::above};
  const Rect rect = const_cast<TableView*>(this)->rectOfRow(row);
  const double offset = point.y - rect.minY();
  // Example: for a row 20 high at y 40, offsets under 5 drop above it, offsets over 15 drop above
  // the next row, and those between drop onto it.
  if (offset < rect.height() / 4) return {row, DropOperation::above};
  if (offset > rect.height() * 3 / 4) return {row + 1, DropOperation::above};
  return {row, DropOperation::on};
}

DragOperation TableView::draggingUpdated(const DraggingInfo& info) {
  Point point = convertPointFromView(info.location, nullptr);
  // Near the top or bottom edge of what shows, the table scrolls a row further that way.
  if (auto* clip = dynamic_cast<ClipView*>(superview())) {
    const Rect visible = visibleRect();
    // The scrolling zone is one row high, but at most a quarter of the visible height.
    const double edge = std::min(rowHeight_, visible.height() / 4);
    const double before = visible.minY();
    // Upward it scrolls by the height of the row under the pointer, downward by the fixed row
    // height.
    if (point.y < visible.minY() + edge) clip->scrollToPoint({visible.minX(), visible.minY() - heightOfRow(std::max(0, rowAtPoint(point)))});
    else if (point.y > visible.maxY() - edge) clip->scrollToPoint({visible.minX(), visible.minY() + rowHeight_});
    // The pointer has not moved on screen, so its point in the table shifts by exactly as far as
    // the clip scrolled.
    point.y += visibleRect().minY() - before;
  }
  TableDropTarget target = proposedDropTarget(point);
  DragOperation operation = validateDrop(info, target.row, target.operation);
  if (operation == DragOperation::none && target.operation == DropOperation::on) {
    // Not onto the row: between it and the nearer neighbour, then.
    const Rect rect = rectOfRow(target.row);
    // Example: a refused drop onto the lower half of row 4 becomes a drop above row 5.
    target = {point.y - rect.minY() < rect.height() / 2 ? target.row : target.row + 1, DropOperation::above};
    operation = validateDrop(info, target.row, target.operation);
  }
  setDropTarget(operation == DragOperation::none ? std::nullopt : std::optional(target));
  return operation;
}

void TableView::draggingExited() { setDropTarget(std::nullopt); }

bool TableView::performDragOperation(const DraggingInfo& info) {
  // When no target has been worked out yet, one is computed before dropping.
  if (!dropTarget_) draggingUpdated(info);
  const std::optional<TableDropTarget> target = dropTarget_;
  // The indicator is cleared before the drop is carried out.
  setDropTarget(std::nullopt);
  return target && performDrop(info, target->row, target->operation);
}

void TableView::setDropTarget(std::optional<TableDropTarget> target) {
  // An equal target skips placing the indicator again.
  if (target == dropTarget_) return;
  dropTarget_ = target;
  placeDropIndicator();
}

void TableView::placeDropIndicator() {
  if (!dropTarget_) {
    if (dropIndicator_) dropIndicator_->removeFromSuperview();
    dropIndicator_.reset();
    return;
  }
  const bool onRow = dropTarget_->operation == DropOperation::on;
  // The indicator is rebuilt when the target switches between the on-row and between-rows styles.
  if (!dropIndicator_ || static_cast<DropIndicatorView&>(*dropIndicator_).onRow() != onRow) {
    if (dropIndicator_) dropIndicator_->removeFromSuperview();
    dropIndicator_ = std::make_shared<DropIndicatorView>(onRow);
  }
  Rect frame;
  if (onRow) {
    // An on-row target is clamped to a row that exists.
    frame = rectOfRow(std::clamp(dropTarget_->row, 0, std::max(0, rowCount_ - 1)));
  } else {
    // A between-rows target past the end sits at the last row's bottom, or at the top when there
    // are no rows.
    const double y = dropTarget_->row < rowCount_ ? rectOfRow(dropTarget_->row).minY()
                     : rowCount_ > 0                ? rectOfRow(rowCount_ - 1).maxY()
                                                    : 0;
    // A 6-point strip centred on the gap, kept from starting above 0 at the very top.
    frame = Rect(0, std::max(0.0, y - 3), this->frame().width(), 6);
  }
  dropIndicator_->setFrame(frame);
  // Above the rows, which tiling adds later.
  if (subviews().empty() || subviews().back() != dropIndicator_) addSubview(dropIndicator_);
  dropIndicator_->setNeedsDisplay(true);
}

void TableView::draw(const Rect& dirtyRect) {
  DrawingContext* context = DrawingContext::current();
  if (!context) return;
  context->setFillColor(backgroundColor_);
  context->fillRect(dirtyRect, CompositingOperation::sourceOver);
  // Only rows under the dirty rect are painted; a bottom past the rows runs to the last row.
  const int first = std::max(0, rowAtPoint({0, std::max(0.0, dirtyRect.minY())}));
  int last = rowAtPoint({0, std::max(0.0, dirtyRect.maxY() - 0.01)});
  if (last < 0) last = rowCount_ - 1;
  const bool emphasized = isEmphasized();
  for (int row = first; row <= last; ++row) {
    const Rect rect = rectOfRow(row);
    // A selected row's fill takes precedence over the alternating stripe.
    if (selection_.count(row)) {
      context->setFillColor(emphasized ? Color::selectedContentBackgroundColor()
                                       : Color::unemphasizedSelectedContentBackgroundColor());
      context->fillRect(rect, CompositingOperation::sourceOver);
    } else if (alternatingRows_ && row % 2 == 1) {
      static const Color alternate =
          Color::dynamic("alternatingContentBackgroundColor", Color::gray(0.957), Color::gray(1, 0.05));
      context->setFillColor(alternate);
      context->fillRect(rect, CompositingOperation::sourceOver);
    }
  }
  drawGrid(dirtyRect, first, last);
}

void TableView::drawGrid(const Rect& dirtyRect, int first, int last) {
  DrawingContext* context = DrawingContext::current();
  // No grid is drawn without a context, or when the mask is none.
  if (gridStyleMask_ == gridLine::none || context == nullptr) return;
  context->setFillColor(gridColor_);
  if (gridStyleMask_ & gridLine::solidHorizontal) {
    for (int row = first; row <= last; ++row) {
      const Rect rect = rectOfRow(row);
      // Horizontal lines run along each row's bottom edge, across the dirty width.
      context->fillRect(Rect(dirtyRect.minX(), rect.maxY() - 1, dirtyRect.width(), 1), CompositingOperation::sourceOver);
    }
  }
  if (gridStyleMask_ & gridLine::solidVertical) {
    double x = 0;
    for (const auto& column : columns_) {
      x += column->width();
      // A vertical line runs at each column's right edge, over the dirty height.
      context->fillRect(Rect(x - 1, dirtyRect.minY(), 1, dirtyRect.height()), CompositingOperation::sourceOver);
    }
  }
}

}  // namespace pellora::platform
