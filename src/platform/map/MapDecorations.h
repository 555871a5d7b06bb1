#pragma once
// The map's furniture over the base map: graticule with labels, places with dots and names,
// the scale bar (lower left) and the data credit (upper right).
#include <string>
#include <vector>

#include "platform/map/MapCamera.h"
#include "platform/map/MapPalette.h"
#include "platform/map/MapPlace.h"

namespace pellora::platform {

class DrawingContext;

inline constexpr const char* mapCredit = "Natural Earth · GeoNames (CC BY 4.0)";

// What controls laid over the map cover, measured from its corners inwards: at the top left, and at
// the bottom right (wider than the map where they fill its whole foot). The furniture keeps off them.
struct MapCovers {
  Size topLeft;
  Size bottomRight;
  bool operator==(const MapCovers&) const = default;
};

// The graticule's lines in view: where each meets the view's edge (x of a meridian, y of a
// parallel) and its label, with as many decimals as the spacing of the lines needs, so that
// neighbouring lines never read the same.
struct GraticuleLine {
  double at;
  std::string label;
};
struct Graticule {
  std::vector<GraticuleLine> meridians, parallels;
};
Graticule graticuleLines(const MapCamera& camera);

// The lines, under everything the map puts on them.
void paintGraticule(DrawingContext& context, const MapCamera& camera, const MapPalette& palette);
// The lines' labels, painted over the markers: a label is left out where it would meet `keepOff`
// (view rectangles: titles, the scale bar, the credit) and lies on a backing where it meets one of
// `markers`, so that it reads there too.
void paintGraticuleLabels(DrawingContext& context, const MapCamera& camera, const MapPalette& palette,
                          const std::vector<Rect>& keepOff = {}, const std::vector<Rect>& markers = {});
// `places` largest first.
void paintPlaces(DrawingContext& context, const MapCamera& camera, const MapPalette& palette,
                 const std::vector<MapPlace>& places, const std::vector<Rect>& occupied = {});
// The scale bar sits in the lower left corner, raised above the controls at the foot where they
// reach over it; the credit in the upper right, lowered below the controls at the top left where
// they reach under it.
void paintScaleBar(DrawingContext& context, const MapCamera& camera, const MapPalette& palette, const MapCovers& covers);
void paintCredit(DrawingContext& context, const MapCamera& camera, const MapPalette& palette, const MapCovers& covers);
// Where the credit and the scale bar lie, in that order, in view coordinates: the map's own labels
// keep off them.
std::vector<Rect> furnitureFrames(const MapCamera& camera, const MapCovers& covers);

// A length for the scale bar: 1, 2 or 5 times a power of ten metres, at most `maximumMetres`.
double roundScaleLength(double maximumMetres);
// "500 km", "200 m".
std::string scaleLengthText(double metres);

}  // namespace pellora::platform
