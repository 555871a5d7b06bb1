#pragma once
// One cell of a preview's grid: a rounded tile that carries the index of its item.
#include "platform/ui/View.h"
#include "views/imagepreview/PreviewIndexed.h"

namespace pellora::views {

class PreviewGridCell : public platform::View, public PreviewIndexed {
 public:
  using View::View;
};

}  // namespace pellora::views
