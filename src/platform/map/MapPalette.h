/*
 * The map's choice of appearance and its colours, one per painted element, each palette reached
 * through forAppearance.
 */
#pragma once
// The map's own colours, light and dark.
#include "platform/ui/Color.h"

namespace pellora::platform {

enum class MapAppearance { light, dark };

struct MapPalette {
  Color ocean;
  Color land;
  Color border;
  Color coast;
  Color graticule;
  Color graticuleLabel;
  Color placeDot;
  Color placeLabel;
  Color labelBackground;
  Color scaleBar;
  Color credit;
  Color markerOutline;
  Color selectionRing;

  static const MapPalette& forAppearance(MapAppearance appearance);
};

}  // namespace pellora::platform
