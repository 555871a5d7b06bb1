#pragma once
// The world's shapes at one level of detail, read from the generated map data: land polygons,
// country borders and coastlines, projected to world units, each with its bounding box.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/map/Mercator.h"

namespace pellora::platform {

struct MapShape {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;  // world units
  std::vector<std::vector<mercator::WorldPoint>> rings;
};

struct BaseMapData {
  std::vector<MapShape> land;
  std::vector<MapShape> borders;
  std::vector<MapShape> coasts;

  // Reads one generated file; nullopt with a message when it is missing or damaged.
  static std::optional<BaseMapData> read(const std::filesystem::path& path, std::string& error);
};

// The levels of detail, coarsest first: "110m", "50m", "10m".
enum class MapDetail { coarse, medium, fine };

// Loads each level once, on first use, from the resources' "map" folder; null when it is missing.
// Any thread.
const BaseMapData* baseMapData(MapDetail detail);
// Starts reading every level on a worker, so that zooming in does not wait for the reading.
void preloadBaseMapData();

}  // namespace pellora::platform
