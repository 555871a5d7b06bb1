#pragma once
// The program's code-drawn artwork: backgrounds, separators and icons painted into the current
// drawing context, and images that wrap some of them. Coordinates run y up (unflipped). Icons are
// drawn on a square design canvas that ResizingBehavior fits into the target rectangle.
#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace pellora {

class PelloraKit {
 public:
  PelloraKit() = delete;

  enum class ResizingBehavior { fitKeepingAspect = 0, fillKeepingAspect = 1, stretchToTarget = 2, centerUnscaled = 3 };
  // Nothing for a raw value outside 0...3.
  static std::optional<ResizingBehavior> resizingBehavior(int rawValue);
  // The rectangle in which a drawing designed in `rect` is drawn to fit `target`.
  static platform::Rect apply(ResizingBehavior behavior, const platform::Rect& rect, const platform::Rect& target);

  static platform::Color sampleColor();
  // The fixed colour the parameter wall is filled with, in either appearance; text drawn on the
  // wall takes its colours from it.
  static platform::Color parameterWallColor();

  // Frame drawings, in points relative to the frame.
  static void drawFragmentBackground(const platform::Rect& frame);
  // Fills the frame with the parameter wall colour; the colour given is not used.
  static void drawParameterWallBackground(const platform::Rect& frame, const platform::Color& paramColorFrame);
  static void drawRoundedSquareMask(const platform::Rect& frame);
  static void drawFragmentFrame(const platform::Color& paramColorFrame, const platform::Rect& theFrame, double height);
  static void drawFragmentBottom(const platform::Rect& frame);
  static void drawFragmentTop(const platform::Rect& frame);
  static void drawRightWallBackground(const platform::Rect& frame);
  static void drawPinnedSectionBackground(const platform::Rect& frame);

  // Icons and field caps, fitted into the frame.
  using R = ResizingBehavior;
  static void drawTextOutputIcon(const platform::Rect& frame, R resizing = R::fitKeepingAspect);
  static void drawTablePreviewIcon(const platform::Rect& frame, R resizing = R::fitKeepingAspect);
  static void drawTextOutputIconMini(const platform::Rect& frame, R resizing = R::fitKeepingAspect);
  static void drawTablePreviewIconMini(const platform::Rect& frame, R resizing = R::fitKeepingAspect);
  static void drawTablePreviewIconMini2(const platform::Rect& frame, R resizing = R::fitKeepingAspect);
  static void drawTextOutputIconMini2(const platform::Rect& frame, R resizing = R::fitKeepingAspect);
  static void drawTablePreviewIconMini3(const platform::Rect& frame, R resizing = R::fitKeepingAspect);
  static void drawTextOutputIconMini3(const platform::Rect& frame, R resizing = R::fitKeepingAspect);
  static void drawActionIcon(const platform::Rect& frame, R resizing = R::fitKeepingAspect);
  static void drawLeftSignBackground(const platform::Rect& frame, R resizing, const platform::Color& fillColor);
  static void drawRightCompassBackground(const platform::Rect& frame, R resizing, const platform::Color& fillColor);

  // A new image on every call.
  static platform::ImagePtr imageOfFragmentBackground(platform::Size imageSize);
  static platform::ImagePtr imageOfRoundedSquareMask(platform::Size imageSize);

  // Made on first use and kept.
  static platform::ImagePtr imageOfTextOutputIcon();
  static platform::ImagePtr imageOfTablePreviewIcon();
  static platform::ImagePtr imageOfTextOutputIconMini();
  static platform::ImagePtr imageOfTablePreviewIconMini();
  static platform::ImagePtr imageOfTablePreviewIconMini2();
  static platform::ImagePtr imageOfTextOutputIconMini2();
  static platform::ImagePtr imageOfTablePreviewIconMini3();
  static platform::ImagePtr imageOfTextOutputIconMini3();
};

}  // namespace pellora
