#pragma once
// A box; of its kinds only the separator draws: a one-point line along its longer side, in the
// separator colour of the appearance.
#include "platform/ui/View.h"

namespace pellora::platform {

enum class BoxType { primary = 0, separator = 2, custom = 4 };

class Box : public View {
 public:
  explicit Box(const Rect& frame = Rect());
  std::string_view className() const override { return "NSBox"; }

  BoxType boxType() const { return boxType_; }
  void setBoxType(BoxType type);

  // A separator is one point thick across its line; wider than high, it is horizontal.
  Size intrinsicContentSize() const override;
  void draw(const Rect& dirtyRect) override;

 private:
  bool isHorizontal() const { return frame().width() >= frame().height(); }

  BoxType boxType_ = BoxType::primary;
};

}  // namespace pellora::platform
