#pragma once
// The world's shapes at one level of detail, read from the generated map data: land polygons,
// country borders and coastlines, projected to world units, each with its bounding box.
#include <filesystem>
#include <functional>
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

// Each level is read once, by the first thread that needs it, from the resources' "map" folder.
// All of these may be called on any thread.
//
// The level, read now if it has not been; null when it is missing or damaged.
const BaseMapData* baseMapData(MapDetail detail);
// The level if it has been read, else the nearest one read (coarser ones first); null while none
// is. Never waits for a reading, so the map draws with it on the main thread; starts the loader.
const BaseMapData* loadedBaseMapData(MapDetail detail);
bool isBaseMapDataRead(MapDetail detail);
// Runs `work` on the main thread once the level has been read (soon, when it has been already).
void whenBaseMapDataRead(MapDetail detail, std::function<void()> work);
// Starts reading every level on a worker, coarsest first, so that neither the first frame nor
// zooming in waits for the reading.
void preloadBaseMapData();
// Queues work on that worker after the readings queued before it (tests hold the loader so).
void runOnBaseMapLoader(std::function<void()> work);

}  // namespace pellora::platform
