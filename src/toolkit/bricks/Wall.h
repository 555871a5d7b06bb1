#pragma once
// The plain container of the toolkit: a view that paints an optional background (a colour or a
// drawing closure), optional one-point borders on any of its edges, and optionally a rounded layer
// border. Each wall has a factory that places bricks inside it and a bag of clean-up closures that
// run when it goes away. Walls lay themselves out with constraints.
#include <functional>
#include <memory>
#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/View.h"
#include "toolkit/bricks/BricksFactory.h"
#include "toolkit/variables/EndOfLifeBag.h"

namespace pellora {

class Wall : public platform::View {
 public:
  using BackgroundDrawing = std::function<void(const platform::Rect&)>;
  // Kept for callers that describe their borders as a record; nothing reads it.
  struct BorderDrawing {
    platform::Rect rect;
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
  };

  explicit Wall(const platform::Rect& frame = platform::Rect());
  ~Wall() override;
  std::string_view className() const override { return "Wall"; }

  // Made on first use, so that walls nobody gave clean-up to go away silently.
  EndOfLifeBag& endOfLifeBag();
  const std::shared_ptr<BricksFactory>& factory() const { return factory_; }

  bool inheritsVibrancy = false;
  bool inheritsFlipped = false;
  bool isFlipped() const override { return inheritsFlipped; }
  bool allowsVibrancy() const { return inheritsVibrancy; }

  const std::optional<platform::Color>& backgroundColor() const { return backgroundColor_; }
  // Marks the whole wall as needing display.
  void setBackgroundColor(std::optional<platform::Color> color);
  platform::Color borderColor = platform::Color::clear();
  const std::optional<platform::Color>& layerBorderColor() const { return layerBorderColor_; }
  // Applies the layer border at once.
  void setLayerBorderColor(std::optional<platform::Color> color);
  double layerBorderWidth = 1.0;
  double layerCornerRadius() const { return layerCornerRadius_; }
  // Applies the layer border at once.
  void setLayerCornerRadius(double radius);
  bool drawLeftBorder = false;
  bool drawRightBorder = false;
  bool drawTopBorder = false;
  bool drawBottomBorder = false;
  // Replaces the background colour when present; setting it does not redisplay.
  BackgroundDrawing backgroundDrawingFunc;
  std::optional<BorderDrawing> borderDrawingFunc;

  void draw(const platform::Rect& dirtyRect) override;

 private:
  void updateLayerBorder();

  std::unique_ptr<EndOfLifeBag> endOfLifeBag_;
  std::shared_ptr<BricksFactory> factory_;
  std::optional<platform::Color> backgroundColor_;
  std::optional<platform::Color> layerBorderColor_;
  double layerCornerRadius_ = 0;
};

}  // namespace pellora
