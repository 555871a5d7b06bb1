/*
 * Executables that run on a view after it is built and move it into its final container. One moves
 * a fragment wall into the fragment stack that is its superview. Another hands a row view's
 * subviews to a new row of the grid wall around it. A third applies merges, row placements and row
 * heights to a grid wall. Each checks the view and superview types by dynamic cast and does
 * nothing on a mismatch.
 */
#include "toolkit/bricks/InstallationExecutables.h"

#include <algorithm>

#include "platform/core/MainQueue.h"
#include "toolkit/bricks/FragmentStackView.h"
#include "toolkit/bricks/FragmentWall.h"
#include "toolkit/bricks/GridWall.h"

namespace pellora::BuildDirectivesNamespace {

using platform::View;

void FragmentInstallationExecutable::execute(View& view, Binding*, Assembly*) const {
  auto* stack = dynamic_cast<FragmentStackView*>(view.superview());
  auto* fragment = dynamic_cast<FragmentWall*>(&view);
  if (stack == nullptr || fragment == nullptr) return;
  // The strong reference keeps the view alive in case its superview held the only one.
  const std::shared_ptr<View> kept = view.shared_from_this();
  view.removeFromSuperview();
  stack->addArrangedSubview(kept);
  // install runs once the fragment is an arranged subview, because it may set its visibility
  // priority in this stack.
  fragment->install(*stack);
  stack->addConstraint(view.widthAnchor().constraintEqualTo(stack->widthAnchor()));
}

void GridRowInstallationExecutable::execute(View& view, Binding*, Assembly*) const {
  auto* grid = dynamic_cast<GridWall*>(view.superview());
  if (grid == nullptr) return;
  const std::shared_ptr<View> kept = view.shared_from_this();
  // The subviews are copied before the row view leaves, so the grid row can take them over.
  const std::vector<std::shared_ptr<View>> subviews = view.subviews();
  view.removeFromSuperview();
  platform::GridView::Row& row = grid->addRow(subviews);
  for (const auto& [column, placements] : cellPlacements) {
    // Column indices outside the new row are skipped, e.g. a placement for column 3 on a row of
    // two cells.
    if (column < 0 || static_cast<std::size_t>(column) >= row.numberOfCells()) continue;
    platform::GridView::Cell& cell = row.cells[column];
    if (placements.x) cell.xPlacement = *placements.x;
    if (placements.y) cell.yPlacement = *placements.y;
  }
  grid->updatePlacements();
}

namespace {
bool isRow(platform::GridView& grid, int index) { return index >= 0 && static_cast<std::size_t>(index) < grid.numberOfRows(); }

// The tallest fitting height of the row's content views, or 0 without any.
double tallestContent(platform::GridView& grid, int index) {
  double tallest = 0;
  for (const auto& cell : grid.row(index).cells) {
    if (cell.contentView != nullptr) tallest = std::max(tallest, cell.contentView->fittingSize().height);
  }
  return tallest;
}
}  // namespace

void GridWallInstallationExecutable::execute(View& view, Binding*, Assembly*) const {
  auto* grid = dynamic_cast<GridWall*>(&view);
  if (grid == nullptr) return;
  for (const CellMerge& merge : cellMerges) grid->mergeCells(merge.horizontalRange, merge.verticalRange);
  for (const auto& [index, placement] : rowPlacements) {
    if (isRow(*grid, index)) grid->row(index).yPlacement = placement;
  }
  grid->updatePlacements();
  if (rowHeights.empty()) return;
  // Deferred to the main queue so that layout has run and content has fitting sizes. The grid is
  // captured weakly and the heights by copy, so the block does not keep the grid alive.
  platform::MainQueue::async([weakGrid = std::weak_ptr<View>(grid->shared_from_this()), heights = rowHeights] {
    const auto held = weakGrid.lock();
    if (held == nullptr) return;
    auto& grid = static_cast<GridWall&>(*held);
    if (grid.needsLayout()) grid.layoutSubtreeIfNeeded();
    for (const auto& [index, height] : heights) {
      if (!isRow(grid, index)) continue;
      // A nonzero height is used as given. A height of 0 becomes the tallest fitting content, e.g.
      // contents 17 and 22 tall give 22; a row with no content keeps its height.
      if (height != 0) {
        grid.row(index).height = height;
      } else if (const double tallest = tallestContent(grid, index); tallest > 0) {
        grid.row(index).height = tallest;
      }
    }
    grid.updatePlacements();
  });
}

}  // namespace pellora::BuildDirectivesNamespace
