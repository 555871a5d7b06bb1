/*
 * Builds the layout both info-pane cells share: it creates a fresh wall that fills the cell,
 * stores it in the caller's mainWall, then puts a small, small-font label inside it and returns
 * that label so the caller can set its text.
 */
#include "views/infopane/InfoPaneCellLayout.h"

#include "toolkit/bricks/LayoutConstraintMakerWithRelation.h"
#include "toolkit/bricks/StandardLabel.h"

namespace pellora {

using platform::LayoutAttribute;

std::shared_ptr<platform::TextField> placeSmallLabel(platform::View& cell, std::shared_ptr<Wall>& mainWall,
                                                     double rightInset) {
  mainWall = std::make_shared<Wall>();
  // Turned off so only the constraints below place the wall.
  mainWall->setTranslatesAutoresizingMaskIntoConstraints(false);
  cell.addSubview(mainWall);
  LayoutConstraintMaker wallMaker(*mainWall);
  wallMaker.fillContainer();
  cell.addConstraints(wallMaker.constraints());

  auto label = standardLabel("");
  label->setControlSize(platform::ControlSize::small);
  label->setFont(platform::Font::systemFont(platform::ControlSize::small));
  mainWall->addSubview(label);
  LayoutConstraintMaker labelMaker(*label);
  LayoutConstraintMakerWithRelation(labelMaker, *mainWall)
      .pin(LayoutAttribute::left, LayoutAttribute::left, 2)
      .pin(LayoutAttribute::right, LayoutAttribute::right, rightInset)
      .pin(LayoutAttribute::centerY, LayoutAttribute::centerY, 0);
  mainWall->addConstraints(labelMaker.constraints());
  return label;
}

}  // namespace pellora
