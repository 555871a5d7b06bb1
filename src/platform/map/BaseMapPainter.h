#pragma once
// Paints the ocean, the land, the country borders and the coasts for what a camera shows, at the
// detail its scale needs; and the map's furniture: graticule, places, scale bar and credit.
#include <vector>

#include "platform/map/BaseMapData.h"
#include "platform/map/MapCamera.h"
#include "platform/map/MapPalette.h"
#include "platform/map/MapPlace.h"

namespace pellora::platform {

class DrawingContext;

// The level of detail for a scale in points per world unit.
MapDetail detailForScale(double scale);

// Draws with the levels read so far, never waiting for one; false when the camera's own level is
// still to come (the picture is then coarser or bare).
bool paintBaseMap(DrawingContext& context, const MapCamera& camera, const MapPalette& palette);

}  // namespace pellora::platform
