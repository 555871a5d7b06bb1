/*
 * Prepares a grid for constraint layout, with eight-point gaps between rows and columns and cells
 * placed leading horizontally and centred vertically.
 */
#include "toolkit/bricks/GridWall.h"

namespace pellora {

GridWall::GridWall(const platform::Rect& frame) : GridView(frame) {
  setTranslatesAutoresizingMaskIntoConstraints(false);
  setRowSpacing(8);
  setColumnSpacing(8);
  setXPlacement(platform::GridCellPlacement::leading);
  setYPlacement(platform::GridCellPlacement::center);
}

}  // namespace pellora
