/*
 * Images hold pixel buffers keyed by scale, either given directly (decoded files included),
 * rendered on demand by a drawing handler through the installed renderer, or produced by a maker
 * function. Made buffers are cached per scale; given ones are chosen by the nearest scale at or
 * above the request. One process-wide renderer, swapped under a mutex, decodes files and runs
 * drawing handlers; each image guards its fields with its own mutex.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Resources.h"

namespace pellora::platform {

namespace {
std::mutex rendererMutex;
std::shared_ptr<ImageRenderer> rendererInstance;

std::shared_ptr<ImageRenderer> renderer() {
  std::lock_guard lock(rendererMutex);
  // Hands out a shared handle under the lock, so a caller keeps the renderer alive even if another
  // one is installed meanwhile.
  return rendererInstance;
}

// Clamps to 0..1 and rounds to the nearest byte: 0.5 gives 128, as 127.5 rounds away from zero.
std::uint8_t channel(double value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); }
}  // namespace

ImageRenderer* ImageRenderer::installed() { return renderer().get(); }

void ImageRenderer::install(std::shared_ptr<ImageRenderer> renderer) {
  std::lock_guard lock(rendererMutex);
  rendererInstance = std::move(renderer);
}

PixelBuffer tintedPixels(const PixelBuffer& pixels, const Color& color) {
  const Color c = color.resolved();
  PixelBuffer tinted = pixels;
  for (std::uint32_t& pixel : tinted.pixels) {
    // Only the pixel's alpha survives, scaled by the tint's alpha, and the colour channels are the
    // tint's premultiplied by it: alpha 255 under half-transparent red gives alpha 128 and red
    // 128.
    const double a = PixelBuffer::alpha(pixel) / 255.0 * c.alpha;
    pixel = static_cast<std::uint32_t>(channel(a)) << 24 | static_cast<std::uint32_t>(channel(c.red * a)) << 16 |
            static_cast<std::uint32_t>(channel(c.green * a)) << 8 | channel(c.blue * a);
  }
  return tinted;
}

Image::Image(Private, Size size, bool flipped) : size_(size), flipped_(flipped) {}

ImagePtr Image::withPixels(PixelBuffer pixels, double scale) {
  // The size in points is the pixel size divided by the scale, so 64 by 64 pixels at scale 2 is 32
  // by 32 points; a scale of zero or less counts as 1.
  if (scale <= 0) scale = 1;
  auto image = std::make_shared<Image>(Private{}, Size{pixels.width / scale, pixels.height / scale}, true);
  image->representations_[scale] = std::make_shared<const PixelBuffer>(std::move(pixels));
  return image;
}

ImagePtr Image::withDrawingHandler(Size size, bool flipped, DrawingHandler handler) {
  auto image = std::make_shared<Image>(Private{}, size, flipped);
  image->handler_ = std::move(handler);
  return image;
}

ImagePtr Image::withMaker(Size size, RepresentationMaker maker) {
  auto image = std::make_shared<Image>(Private{}, size, true);
  image->maker_ = std::move(maker);
  return image;
}

ImagePtr Image::contentsOfFile(const std::filesystem::path& path, double scale) {
  const auto backend = renderer();
  if (backend == nullptr) return nullptr;
  auto pixels = backend->decode(path, scale);
  // No renderer, a failed decode or an empty buffer each give null.
  if (!pixels || pixels->isEmpty()) return nullptr;
  return withPixels(std::move(*pixels), scale);
}

ImagePtr Image::named(const std::string& name) {
  const std::filesystem::path folder = resourcesDirectory() / "images";
  // PNG is tried before SVG, and the first regular file found decides the result even when
  // decoding it fails.
  for (const char* extension : {".png", ".svg"}) {
    const std::filesystem::path path = folder / (name + extension);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) continue;
    // A vector picture is decoded at twice its size so that it is sharp on dense screens too.
    const double scale = std::string(extension) == ".svg" ? 2 : 1;
    ImagePtr image = contentsOfFile(path, scale);
    if (image != nullptr) image->name_ = name;
    return image;
  }
  return nullptr;
}

Size Image::size() const {
  std::lock_guard lock(mutex_);
  return size_;
}

void Image::setSize(Size size) {
  std::lock_guard lock(mutex_);
  size_ = size;
}

bool Image::isTemplate() const {
  std::lock_guard lock(mutex_);
  return template_;
}

void Image::setTemplate(bool isTemplate) {
  std::lock_guard lock(mutex_);
  template_ = isTemplate;
}

std::optional<Color> Image::fixedTint() const {
  std::lock_guard lock(mutex_);
  return fixedTint_;
}

void Image::setFixedTint(std::optional<Color> tint) {
  std::lock_guard lock(mutex_);
  fixedTint_ = tint;
}

std::optional<Color> Image::tintWhenShown(const std::optional<Color>& viewTint) const {
  std::lock_guard lock(mutex_);
  return template_ ? viewTint : fixedTint_;
}

std::string Image::accessibilityDescription() const {
  std::lock_guard lock(mutex_);
  return accessibilityDescription_;
}

void Image::setAccessibilityDescription(std::string description) {
  std::lock_guard lock(mutex_);
  accessibilityDescription_ = std::move(description);
}

std::shared_ptr<const PixelBuffer> Image::representation(double scale) const {
  if (scale <= 0) scale = 1;
  std::unique_lock lock(mutex_);
  if (handler_ || maker_) {
    // Size and flip are copied before unlocking, since the maker or renderer runs without the lock
    // held.
    if (const auto found = representations_.find(scale); found != representations_.end()) return found->second;
    const Size size = size_;
    const bool flipped = flipped_;
    lock.unlock();
    std::optional<PixelBuffer> made;
    if (maker_) {
      made = maker_(scale);
    } else if (const auto backend = renderer()) {
      made = backend->render(size, scale, flipped, [this, size] { handler_(Rect(Point(), size)); });
    }
    // A failed make is not cached, so the next request for that scale tries again.
    if (!made) return nullptr;
    auto shared = std::make_shared<const PixelBuffer>(std::move(*made));
    lock.lock();
    representations_[scale] = shared;
    return shared;
  }
  if (representations_.empty()) return nullptr;
  // Given buffers: the smallest scale at or above the request, else the largest; with 1 and 2
  // stored, 1.5 gets 2 and 3 gets 2.
  const auto atOrAbove = representations_.lower_bound(scale);
  return atOrAbove != representations_.end() ? atOrAbove->second : representations_.rbegin()->second;
}

void Image::addRepresentation(PixelBuffer pixels, double scale) {
  std::lock_guard lock(mutex_);
  representations_[scale > 0 ? scale : 1] = std::make_shared<const PixelBuffer>(std::move(pixels));
}

void Image::draw(const Rect& in, const Rect& from, CompositingOperation operation, double fraction,
                 const std::optional<Color>& tint) const {
  DrawingContext* context = DrawingContext::current();
  if (context == nullptr) return;
  // The view's tint is used only for template images; others use their own fixed tint, which may
  // be none.
  context->drawImage(*this, in, from, operation, fraction, tintWhenShown(tint));
}

ImagePtr Image::tinted(const Color& color) const {
  std::unique_lock lock(mutex_);
  const Size size = size_;
  ImagePtr copy;
  if (handler_ || maker_) {
    // Tinted per representation, as the original makes them.
    lock.unlock();
    // The copy keeps the source alive and tints each scale when it is requested, after the source
    // makes it.
    copy = withMaker(size, [source = shared_from_this(), color](double scale) -> std::optional<PixelBuffer> {
      const auto pixels = source->representation(scale);
      if (pixels == nullptr) return std::nullopt;
      return tintedPixels(*pixels, color);
    });
  } else {
    copy = std::make_shared<Image>(Private{}, size, flipped_);
    // Given buffers are tinted all at once, keeping their scales.
    for (const auto& [scale, pixels] : representations_) {
      copy->representations_[scale] = std::make_shared<const PixelBuffer>(tintedPixels(*pixels, color));
    }
  }
  copy->name_ = name_;
  return copy;
}

}  // namespace pellora::platform
