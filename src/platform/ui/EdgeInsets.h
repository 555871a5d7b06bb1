#pragma once
// Distances from the four edges of a rectangle, in points.
namespace pellora::platform {

struct EdgeInsets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
  friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

}  // namespace pellora::platform
