#pragma once
// The stack of a settings column: fragments one under another (the owner chooses orientation,
// spacing and insets), each of which can be hidden as a whole and gives its space back. It can
// paint a background behind its fragments.
#include <functional>
#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/StackView.h"

namespace pellora {

class FragmentStackView : public platform::StackView {
 public:
  using BackgroundDrawing = std::function<void(const platform::Rect&)>;

  explicit FragmentStackView(const platform::Rect& frame = platform::Rect());
  std::string_view className() const override { return "FragmentStackView"; }

  // Replaces the background colour when present.
  BackgroundDrawing backgroundDrawingFunc;
  std::optional<platform::Color> backgroundColor;
  bool inheritsFlipped = false;
  bool isFlipped() const override { return inheritsFlipped; }

  // The background first, then the stack's own drawing.
  void draw(const platform::Rect& dirtyRect) override;
};

}  // namespace pellora
