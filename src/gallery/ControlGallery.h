#pragma once
// A window that shows every control the view layer offers, at the regular, small and mini sizes,
// for looking at them side by side (build/bin/pellora_gallery).
#include <memory>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Window.h"

namespace pellora::gallery {

struct ControlGallery {
  std::unique_ptr<platform::Window> window;
  // Every control shown, row by row, each row regular, small, mini.
  std::vector<std::shared_ptr<platform::Control>> controls;
};

ControlGallery makeControlGallery();

}  // namespace pellora::gallery
