#pragma once
// The properties of a layer-backed view's layer; the backend reads them when it paints.
#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace pellora::platform {

struct ViewLayer {
  std::optional<Color> backgroundColor;
  std::optional<Color> borderColor;
  double borderWidth = 0;
  double cornerRadius = 0;
  bool masksToBounds = false;
  // A shadow under the layer's content, shown while its opacity is above 0; the offset's y runs up.
  Color shadowColor = Color::black();
  double shadowOpacity = 0;
  Size shadowOffset{0, -3};
  double shadowRadius = 3;
};

}  // namespace pellora::platform
