#pragma once
// The controls over the map: a toolbar of the five pointer modes in the top-left corner, whose
// buttons follow the overlay's mode; a zoom toolbar in the bottom-right corner; and the place
// search field to the left of the zoom toolbar. Made once; placed (again after every move of the
// map) at fixed offsets from the map view's corners, in the map view's superview.
#include <memory>
#include <vector>

#include "views/map/MapOverlayMode.h"
#include "views/map/MapSearchField.h"
#include "platform/map/MapView.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TextField.h"
#include "toolkit/variables/StraightReadWriteVariable.h"

namespace pellora {

class MapWallActions;

class MapWallControls {
 public:
  using ModeVariable = StraightReadWriteVariable<MapOverlayMode>;

  // The buttons send their actions to `actions`, which must outlive the controls.
  MapWallControls(std::shared_ptr<ModeVariable> overlayMode, MapWallActions& actions);

  // Adds the controls to the map view's superview, over the map view, and pins them to its corners
  // (the search field narrowing where the map is too narrow for it); tells the map what they cover
  // at its top left and bottom right corners.
  void placeOver(platform::MapView& mapView);

  const std::shared_ptr<platform::StackView> mapModeToolbarView;
  const std::shared_ptr<platform::StackView> mapZoomToolbarView;
  const std::shared_ptr<MapSearchField> mapSearchField;
  // In toolbar order: pointer, rubber band, drop pin, select pin, delete pin.
  const std::vector<std::shared_ptr<platform::Button>> modeButtons;

 private:
  void showMode(MapOverlayMode mode);
  platform::LayoutConstraintPtr searchFieldWidth() const;

  std::vector<platform::LayoutConstraintPtr> placement;
};

}  // namespace pellora
