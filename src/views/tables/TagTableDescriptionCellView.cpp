/*
 * Builds the tag list's description cell and the two layout helpers that both tag cells share.
 * fillingWall adds a wall pinned by constraints to all four edges of the cell. placeSmallLabel
 * gives a label the small font and tail truncation, then pins it inside that wall. The description
 * cell shows its title with " Description" appended.
 */
#include "views/tables/TagTableDescriptionCellView.h"

#include "platform/ui/ControlSize.h"
#include "toolkit/bricks/StandardLabel.h"

namespace pellora {

using namespace platform;

std::shared_ptr<Wall> fillingWall(TableCellView& cell) {
  auto wall = std::make_shared<Wall>();
  // Turned off so the wall is sized only by the four constraints below, not by its autoresizing
  // mask.
  wall->setTranslatesAutoresizingMaskIntoConstraints(false);
  cell.addSubview(wall);
  cell.addConstraints({wall->leadingAnchor().constraintEqualTo(cell.leadingAnchor()),
                       wall->trailingAnchor().constraintEqualTo(cell.trailingAnchor()),
                       wall->topAnchor().constraintEqualTo(cell.topAnchor()),
                       wall->bottomAnchor().constraintEqualTo(cell.bottomAnchor())});
  return wall;
}

void placeSmallLabel(Wall& wall, const std::shared_ptr<TextField>& label, double trailing) {
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  label->setControlSize(ControlSize::small);
  label->setFont(Font::systemFont(ControlSize::small));
  // A text wider than its column ends with "…" rather than being cut at the view's edge.
  label->setLineBreakMode(LineBreakMode::byTruncatingTail);
  wall.addSubview(label);
  wall.addConstraints({label->leadingAnchor().constraintEqualTo(wall.leadingAnchor(), 2),
                       label->trailingAnchor().constraintEqualTo(wall.trailingAnchor(), trailing),
                       label->centerYAnchor().constraintEqualTo(wall.centerYAnchor())});
}

TagTableDescriptionCellView::TagTableDescriptionCellView(const std::string& title)
    : mainWall(fillingWall(*this)), nameLabel(standardLabel(title + " Description")) {
  // A trailing inset of 0: with no button in this cell, the label may run to the wall's right
  // edge.
  placeSmallLabel(*mainWall, nameLabel, 0);
}

}  // namespace pellora
