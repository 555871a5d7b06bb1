/*
 * Paints a table's column header and turns sideways drags of a title into column moves. Column
 * positions come from adding up the widths from the left, the same way for hit testing and for
 * painting. mouseDown starts a drag only when the table allows reordering. Each drag step then
 * moves the dragged column into the slot under the pointer and follows it there. mouseUp applies
 * one last step and tells the delegate when any move happened.
 */
#include "platform/ui/TableHeaderView.h"

#include <algorithm>

#include "platform/ui/DrawingContext.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

namespace pellora::platform {

int TableHeaderView::columnAtX(double x) const {
  double left = 0;
  const auto& columns = table_.tableColumns();
  for (std::size_t index = 0; index < columns.size(); ++index) {
    // Slots are half-open: with widths 100 and 80, x 100 falls in column 1, and x 180 falls in no
    // column.
    if (x >= left && x < left + columns[index]->width()) return static_cast<int>(index);
    left += columns[index]->width();
  }
  return -1;
}

void TableHeaderView::draw(const Rect&) {
  DrawingContext* context = DrawingContext::current();
  if (!context) return;
  context->setFillColor(Color::controlBackgroundColor());
  context->fillRect(bounds(), CompositingOperation::sourceOver);
  const Font font = Font::systemFont(Font::smallSystemFontSize());
  double left = 0;
  for (const auto& column : table_.tableColumns()) {
    // A title wider than its column ends in "…" rather than running into the next one.
    const double width = std::max(0.0, column->width() - 12);
    // Each title sits 6 points in from both sides of its column and 4 points from the top and the
    // bottom.
    context->drawText(TextLayout::truncated(column->title(), font, width, LineBreakMode::byTruncatingTail),
                      Rect(left + 6, 4, width, bounds().height() - 8), font, Color::headerTextColor());
    context->setFillColor(Color::separatorColor());
    // A 1-point separator along the column's right edge, inset 4 points at the top and the bottom.
    context->fillRect(Rect(left + column->width() - 1, 4, 1, bounds().height() - 8), CompositingOperation::sourceOver);
    left += column->width();
  }
  // Uses the last fill colour set, which is the separator colour whenever there is at least one
  // column, to close the header along its bottom.
  context->fillRect(Rect(0, bounds().height() - 1, bounds().width(), 1), CompositingOperation::sourceOver);
}

void TableHeaderView::mouseDown(const Event& event) {
  draggedColumn_ = table_.allowsColumnReordering() ? columnAtX(convertPointFromView(event.locationInWindow, nullptr).x) : -1;
  moved_ = false;
}

void TableHeaderView::mouseDragged(const Event& event) {
  const int target = columnAtX(convertPointFromView(event.locationInWindow, nullptr).x);
  if (draggedColumn_ < 0 || target < 0 || target == draggedColumn_) return;
  table_.moveColumn(draggedColumn_, target);
  // Follows the column to its new index, so the next step moves it on from there.
  draggedColumn_ = target;
  moved_ = true;
  setNeedsDisplay(true);
}

void TableHeaderView::mouseUp(const Event& event) {
  // The release point counts as a last drag step before the delegate is told.
  mouseDragged(event);
  const auto& columns = table_.tableColumns();
  if (moved_ && table_.delegate() != nullptr) table_.delegate()->didDragTableColumn(table_, *columns[draggedColumn_]);
  draggedColumn_ = -1;
  moved_ = false;
}

}  // namespace pellora::platform
