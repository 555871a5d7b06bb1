#pragma once
// What the sidebar listeners change on the pinned-location panel beyond its bound texts: the copy
// buttons, shown while the pinned coordinate parses, and the coordinate boxes' background.
namespace pellora {

class PinnedCoordinateDisplay {
 public:
  virtual ~PinnedCoordinateDisplay() = default;
  virtual void setCopyButtonsShown(bool shown) = 0;
  virtual void redrawCoordinateBoxes() = 0;
};

}  // namespace pellora
