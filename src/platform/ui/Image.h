#pragma once
// A picture: a size in points and pixel representations, one per device pixel ratio (2 pixels a
// point on a high-density screen). A bitmap image holds its pixels; an image drawn by code renders
// a representation afresh for each ratio it is shown at, so it stays sharp. A template image is a
// shape whose colour comes from where it is shown (its alpha only counts).
// Images are shared (ImagePtr) and may be made and read on any thread.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/DrawingContext.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/PixelBuffer.h"

namespace pellora::platform {

class Image;
using ImagePtr = std::shared_ptr<Image>;

class Image : public std::enable_shared_from_this<Image> {
 public:
  // Draws the picture into DrawingContext::current() within the rectangle (the image's bounds, in
  // points); false when it could not.
  using DrawingHandler = std::function<bool(const Rect&)>;
  // Makes the representation for a device pixel ratio, or nothing.
  using RepresentationMaker = std::function<std::optional<PixelBuffer>(double scale)>;

  // Pixels at `scale` pixels a point: the size in points is the pixel size divided by it.
  static ImagePtr withPixels(PixelBuffer pixels, double scale = 1);
  // Drawn by code at the given size, for each pixel ratio it is shown at; `flipped` draws y down.
  static ImagePtr withDrawingHandler(Size size, bool flipped, DrawingHandler handler);
  // Representations made on demand (symbols from the icon theme).
  static ImagePtr withMaker(Size size, RepresentationMaker maker);
  // A picture file (PNG, JPEG, SVG...), decoded by the installed backend; null when it cannot be read.
  static ImagePtr contentsOfFile(const std::filesystem::path& path, double scale = 1);
  // The resource image "images/<name>.png" (or .svg), or null when the resources lack it.
  static ImagePtr named(const std::string& name);

  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  Size size() const;
  // A new size scales the picture when it is drawn; representations stay.
  void setSize(Size size);
  bool isTemplate() const;
  void setTemplate(bool isTemplate);
  bool isFlipped() const { return flipped_; }
  // A colour the image is always drawn in (symbols with a palette); templates take the view's.
  std::optional<Color> fixedTint() const;
  void setFixedTint(std::optional<Color> tint);
  // The colour the image shows in where a view would tint it with `viewTint`: the view's for a
  // template, else its own fixed tint, else none (its own pixels).
  std::optional<Color> tintWhenShown(const std::optional<Color>& viewTint) const;
  std::string accessibilityDescription() const;
  void setAccessibilityDescription(std::string description);
  // The resource or symbol name the image was made from, if any.
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  bool hasDrawingHandler() const { return handler_ != nullptr; }
  const DrawingHandler& drawingHandler() const { return handler_; }

  // The pixels to show at `scale` pixels a point: made once per ratio for drawn images; the
  // closest one at or above the ratio (else the largest) for bitmaps. Null when there is none.
  std::shared_ptr<const PixelBuffer> representation(double scale) const;
  void addRepresentation(PixelBuffer pixels, double scale);

  // Draws the part `from` (in the image's points; empty: all of it) into `in` in the current
  // context with the operation and opacity, in the colour tintWhenShown(tint) gives, if any.
  void draw(const Rect& in, const Rect& from = Rect(), CompositingOperation operation = CompositingOperation::sourceOver,
            double fraction = 1, const std::optional<Color>& tint = std::nullopt) const;

  // A copy in one colour: the alpha of each pixel kept, the colour replaced (templates shown in a
  // view's tint). Drawn images stay drawn; the copy is no template.
  ImagePtr tinted(const Color& color) const;

 private:
  struct Private {};

 public:
  Image(Private, Size size, bool flipped);

 private:
  mutable std::mutex mutex_;
  Size size_;
  bool flipped_;
  bool template_ = false;
  std::optional<Color> fixedTint_;
  std::string accessibilityDescription_;
  std::string name_;
  DrawingHandler handler_;
  RepresentationMaker maker_;
  mutable std::map<double, std::shared_ptr<const PixelBuffer>> representations_;
};

// What the backend does for images: decoding files and rendering drawn images into pixels.
// Without one (headless tests) files cannot be read and drawn images have no pixels.
class ImageRenderer {
 public:
  virtual ~ImageRenderer() = default;
  virtual std::optional<PixelBuffer> decode(const std::filesystem::path& path, double scale) = 0;
  // Runs `draw` with a current context set up in points over `size` (y up unless flipped),
  // `scale` pixels a point, on a transparent canvas.
  virtual std::optional<PixelBuffer> render(Size size, double scale, bool flipped, const std::function<void()>& draw) = 0;
  // The desktop icon theme's icon of that name, `pixels` square, or nothing.
  virtual std::optional<PixelBuffer> themeIcon(const std::string& iconName, int pixels) = 0;

  static ImageRenderer* installed();
  static void install(std::shared_ptr<ImageRenderer> renderer);
};

// The pixels in one colour, alpha kept.
PixelBuffer tintedPixels(const PixelBuffer& pixels, const Color& color);

}  // namespace pellora::platform
