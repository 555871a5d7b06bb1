#pragma once
// One pinned coordinate: its sign, decimal text and hemisphere in a teal-edged box, white with
// teal squares at both top corners (under the sign and hemisphere letters) while the pinned
// coordinate has text. The box stays one line high at the width it is given: a decimal text too
// long for it ends in "…".
#include <functional>
#include <memory>

#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace pellora {

class PinnedCoordinateBox : public platform::View {
 public:
  // `hasText` tells whether either pinned coordinate has text.
  explicit PinnedCoordinateBox(std::function<bool()> hasText);

  const std::shared_ptr<platform::TextField> signLabel;
  const std::shared_ptr<platform::TextField> decimalField;
  const std::shared_ptr<platform::TextField> hemisphereLabel;

  void draw(const platform::Rect& dirtyRect) override;

 private:
  const std::function<bool()> hasText;
};

}  // namespace pellora
