#pragma once
// The actions the map's controls send: the pointer modes and the zoom.
namespace pellora {

class MapWallActions {
 public:
  virtual ~MapWallActions() = default;
  virtual void switchToPointerMode() = 0;
  virtual void switchToRubberBandMode() = 0;
  virtual void switchToDropPinMode() = 0;
  virtual void switchToSelectPinMode() = 0;
  virtual void switchToDeletePinMode() = 0;
  virtual void zoomOut() = 0;
  virtual void zoomIn() = 0;
};

}  // namespace pellora
