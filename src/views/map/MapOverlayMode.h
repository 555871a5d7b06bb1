#pragma once
// What a press on the map does: select the files in a rubber band, move the map and pick files
// or clusters, drop a pin, pick a pin, or delete a pin.
namespace pellora {

enum class MapOverlayMode { areaFileSelector = 0, fileSelector = 1, addPin = 2, selectPin = 3, deletePin = 4 };

}  // namespace pellora
