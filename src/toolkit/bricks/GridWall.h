#pragma once
// A grid view with the toolkit's spacing (8 points both ways), cells placed leading and centred.
#include "platform/ui/GridView.h"

namespace pellora {

class GridWall : public platform::GridView {
 public:
  explicit GridWall(const platform::Rect& frame = platform::Rect());
  std::string_view className() const override { return "GridWall"; }
};

}  // namespace pellora
