/*
 * Shows the node's name on one line over the base preview cell.
 */
#include "views/tables/SingleLinePreviewTableCellView.h"

namespace pellora {

using namespace platform;

void SingleLinePreviewTableCellView::configureCell() {
  if (!node) return;
  string = node->name;
  setAccessibilityLabel(string);
  setNeedsDisplay(true);
}

void SingleLinePreviewTableCellView::draw(const Rect& dirtyRect) {
  BasePreviewTableCellView::draw(dirtyRect);
  // Drawn after the base drawing so it lies on top: white when the row is emphasized, otherwise
  // the text colour.
  drawLine(string, insetBounds(), emphasized() ? Color::white() : Color::textColor());
}

}  // namespace pellora
