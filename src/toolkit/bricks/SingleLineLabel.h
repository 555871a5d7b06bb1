#pragma once
// A wall that draws one line of text itself: fixed insets, a font chosen by its control size, a
// colour, an alignment and a truncation mode. New text is stored at once and drawn at a later turn
// of the main queue. Its height comes from the font; its width only from the layout.
#include <string>

#include "platform/ui/EdgeInsets.h"
#include "platform/ui/TextLayout.h"
#include "toolkit/bricks/BrickType.h"
#include "toolkit/bricks/Wall.h"

namespace pellora {

class SingleLineLabel : public Wall, public BrickType {
 public:
  explicit SingleLineLabel(std::string title);
  std::string_view className() const override { return "SingleLineLabel"; }

  platform::EdgeInsets textInsets{2.0, 0, 2.0, 0};
  const std::string& stringValue() const { return stringValue_; }
  // Stores the text and schedules a redraw on the main queue.
  void setStringValue(std::string value);
  platform::ControlSize size = platform::ControlSize::regular;
  platform::Color textColor = platform::Color::labelColor();
  platform::TextAlignment textAlignment = platform::TextAlignment::left;
  platform::LineBreakMode lineBreakMode = platform::LineBreakMode::byTruncatingTail;

  // The label font of the size: small, mini, or regular for any other.
  platform::Font font() const;

  void small() override { size = platform::ControlSize::small; }
  void mini() override { size = platform::ControlSize::mini; }

  void draw(const platform::Rect& dirtyRect) override;
  platform::Size intrinsicContentSize() const override;

 private:
  std::string stringValue_;
};

}  // namespace pellora
