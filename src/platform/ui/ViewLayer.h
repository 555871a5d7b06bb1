#pragma once
// The properties of a layer-backed view's layer; the backend reads them when it paints.
#include <optional>

#include "platform/ui/Color.h"

namespace pellora::platform {

struct ViewLayer {
  std::optional<Color> backgroundColor;
  std::optional<Color> borderColor;
  double borderWidth = 0;
  double cornerRadius = 0;
  bool masksToBounds = false;
};

}  // namespace pellora::platform
