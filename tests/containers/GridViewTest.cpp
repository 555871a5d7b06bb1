/*
 * Lays out GridViews inside a flipped root and checks the results: each column takes its widest
 * cell, each row its tallest, and cells are placed inside their tracks. It also checks merged
 * cells and a Box drawn as a separator. The root is flipped but the grid is not, so frames inside
 * the grid have y growing upward.
 */
#include "platform/ui/GridView.h"

#include <gtest/gtest.h>

#include "SizedView.h"
#include "platform/ui/Box.h"
#include "platform/ui/DrawingContext.h"
#include "platform/ui/RecordingDrawingContext.h"

using namespace pellora::platform;
using pellora::testing::SizedView;

namespace {
// Its y grows downward, so pinning the grid's top to the root's top puts the grid at y 0.
class FlippedView : public View {
 public:
  using View::View;
  bool isFlipped() const override { return true; }
};
}  // namespace

TEST(GridView, ColumnsTakeTheWidestCellAndRowsTheHighest) {
  auto root = std::make_shared<FlippedView>(Rect(0, 0, 300, 200));
  auto grid = std::make_shared<GridView>();
  grid->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(grid);
  LayoutConstraint::activate({grid->leftAnchor().constraintEqualTo(root->leftAnchor()),
                              grid->topAnchor().constraintEqualTo(root->topAnchor())});
  grid->setRowSpacing(8);
  grid->setColumnSpacing(8);
  grid->setYPlacement(GridCellPlacement::center);
  auto a = std::make_shared<SizedView>(Size{40, 10});
  auto b = std::make_shared<SizedView>(Size{20, 30});
  auto c = std::make_shared<SizedView>(Size{60, 10});
  grid->addRow({a, b});
  grid->addRow({c});
  grid->column(1).xPlacement = GridCellPlacement::trailing;
  grid->updatePlacements();
  root->layoutSubtreeIfNeeded();

  // Row 1 got only c, yet it reports two cells: the second cell is empty and has no content view.
  EXPECT_EQ(grid->numberOfColumns(), 2u);
  EXPECT_EQ(grid->row(1).numberOfCells(), 2u);
  EXPECT_EQ(grid->cell(1, 1).contentView, nullptr);
  // Width is c's 60 plus b's 20 plus one 8-point gap, which is 88. Height is b's 30 plus row 1's
  // 10 plus one gap, which is 48.
  EXPECT_EQ(grid->frame(), Rect(0, 0, 60 + 8 + 20, 30 + 8 + 10));
  // Inside the (unflipped) grid, y up: row 0 is the upper 30 points, row 1 the lower 10.
  EXPECT_EQ(a->frame(), Rect(0, 28, 40, 10));  // centred in its row
  // Column 1 starts at 60 + 8 = 68 and b fills its width. Row 0 spans y 18 to 48, so b, at 30
  // high, sits at 18, and a, centred, sits at 18 + (30 - 10) / 2 = 28.
  EXPECT_EQ(b->frame(), Rect(68, 18, 20, 30));
  EXPECT_EQ(c->frame(), Rect(0, 0, 60, 10));
}

TEST(GridView, AMergedCellShowsItsFirstViewAcrossItsTracks) {
  auto root = std::make_shared<FlippedView>(Rect(0, 0, 300, 200));
  auto grid = std::make_shared<GridView>();
  grid->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(grid);
  LayoutConstraint::activate({grid->leftAnchor().constraintEqualTo(root->leftAnchor()),
                              grid->topAnchor().constraintEqualTo(root->topAnchor())});
  grid->setRowSpacing(8);
  grid->setColumnSpacing(8);
  auto a = std::make_shared<SizedView>(Size{40, 10});
  auto b = std::make_shared<SizedView>(Size{20, 30});
  auto wide = std::make_shared<SizedView>(Size{30, 10});
  auto covered = std::make_shared<SizedView>(Size{10, 10});
  grid->addRow({a, b});
  grid->addRow({wide, covered});
  grid->row(1).cells[0].xPlacement = GridCellPlacement::center;
  // As the results show, this merges columns 0 and 1 of row 1. The merged cell keeps wide, and
  // covered leaves the grid.
  grid->mergeCells({0, 2}, {1, 1});
  grid->mergeCells({1, 5}, {0, 1});  // past the grid: ignored
  EXPECT_EQ(covered->superview(), nullptr);
  EXPECT_EQ(grid->cell(1, 1).contentView, nullptr);
  root->layoutSubtreeIfNeeded();
  // Columns 40 and 20 wide, 8 apart: the merged cell spans 68 points, its view centred there.
  EXPECT_EQ(grid->frame().size, (Size{68, 48}));
  // The merged cell spans 0 to 68, so wide is centred at (68 - 30) / 2 = 19. Row 1 is the lower
  // row, so its y is 0.
  EXPECT_EQ(wide->frame(), Rect(19, 0, 30, 10));
  // Column 0 is 40 wide, from a, so column 1 starts at 40 + 8.
  EXPECT_EQ(b->frame().minX(), 48);
}

TEST(Box, ASeparatorIsOnePointThickAndDrawsItsLine) {
  Box box(Rect(0, 0, 50, 9));
  // A plain box has no intrinsic size in either direction. As a separator it gets a height of 1
  // and still no width.
  EXPECT_EQ(box.intrinsicContentSize(), (Size{noIntrinsicMetric, noIntrinsicMetric}));
  box.setBoxType(BoxType::separator);
  EXPECT_EQ(box.intrinsicContentSize(), (Size{noIntrinsicMetric, 1}));
  RecordingDrawingContext context;
  DrawingContext::Scope scope(context);
  box.draw(box.bounds());
  // The line is 1 point high, centred in the 9-point box at (9 - 1) / 2 = 4, and spans the full
  // width of 50.
  EXPECT_EQ(context.operations().back(), "fillRect {{0, 4}, {50, 1}} sourceOver");
}
