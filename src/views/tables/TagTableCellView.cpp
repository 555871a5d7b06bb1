/*
 * Builds the tag list's name cell. A wall that fills the cell holds a 12-point add button near its
 * right edge and the name label to the button's left. Pressing the button passes the cell's
 * columnId to the callback given at construction.
 */
#include "views/tables/TagTableCellView.h"

#include "platform/ui/SymbolImages.h"
#include "toolkit/bricks/StandardLabel.h"
#include "views/tables/TagTableDescriptionCellView.h"

namespace pellora {

using namespace platform;

TagTableCellView::TagTableCellView(const std::string& title, std::function<void(const std::string&)> addColumn)
    : mainWall(fillingWall(*this)), nameLabel(standardLabel(title)), addButton(std::make_shared<PushButtonBrick>()) {
  addButton->setTranslatesAutoresizingMaskIntoConstraints(false);
  addButton->setTitle("");
  addButton->setBordered(false);
  addButton->setImage(systemSymbolImage("add"));
  addButton->buttonPressFunction = [this, addColumn = std::move(addColumn)] {
    // Does nothing until columnId is set, or if no callback was given.
    if (columnId && addColumn) addColumn(*columnId);
  };
  mainWall->addSubview(addButton);
  mainWall->addConstraints({addButton->widthAnchor().constraintEqualToConstant(12),
                            addButton->heightAnchor().constraintEqualToConstant(12),
                            addButton->trailingAnchor().constraintEqualTo(mainWall->trailingAnchor(), -4),
                            addButton->centerYAnchor().constraintEqualTo(mainWall->centerYAnchor())});
  // The label ends 30 points before the right edge, leaving room for the button, which spans 4 to
  // 16 points from that edge.
  placeSmallLabel(*mainWall, nameLabel, -30);
}

}  // namespace pellora
