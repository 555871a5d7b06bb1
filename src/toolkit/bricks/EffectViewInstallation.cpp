/*
 * Pins the effect view to all four edges of the wall, then makes it the place where the wall
 * factory puts new bricks.
 */
#include "toolkit/bricks/EffectViewInstallation.h"

#include "platform/ui/LayoutConstraint.h"

namespace pellora {

using platform::VisualEffectView;

void installEffectView(Wall& wall, const std::shared_ptr<VisualEffectView>& effectView) {
  // Autoresizing is off so that the four edge constraints alone size the view.
  effectView->setTranslatesAutoresizingMaskIntoConstraints(false);
  wall.addSubview(effectView);
  wall.addConstraints({effectView->topAnchor().constraintEqualTo(wall.topAnchor()),
                       effectView->bottomAnchor().constraintEqualTo(wall.bottomAnchor()),
                       effectView->leftAnchor().constraintEqualTo(wall.leftAnchor()),
                       effectView->rightAnchor().constraintEqualTo(wall.rightAnchor())});
  // From here on, bricks the factory creates go into the effect view.
  wall.factory()->setElementCreationTarget(effectView.get());
}

}  // namespace pellora
