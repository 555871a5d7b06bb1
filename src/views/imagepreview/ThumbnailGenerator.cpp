/*
 * Produces preview pictures for items on a background operation queue and hands them to the
 * delegate on the main queue, keeping a size-bounded least-recently-used cache keyed by path.
 * requestThumbnail answers from the cache at once, or records the request in pendingRequests_ and
 * queues generateThumbnail. That worker asks the thumbnail service, falls back to decoding the
 * file and then to its icon, enlarges and rounds the picture, and deliverResult drops the pending
 * entry, caches the picture and posts the result. A request stays live only while its id is in
 * pendingRequests_, so clearing that map in cancelAllRequests makes queued or running work stop at
 * its next check and deliver nothing. Map and cache access goes under lock_, and queued work holds
 * the generator only weakly.
 */
#include "views/imagepreview/ThumbnailGenerator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"
#include "platform/core/Uuid.h"
#include "platform/media/FileIcon.h"
#include "platform/media/PictureFile.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/DrawingContext.h"
#include "platform/ui/Screen.h"

namespace pellora::views {

using platform::ImagePtr;
using platform::PixelBuffer;
using platform::Rect;
using platform::Size;

namespace {

void debugLog(const std::string& line) { platform::debugLog("{Tovik} " + line); }

// A new transparent bitmap of w × h pixels (premultiplied, y up) with the drawing done into it, or
// nothing without a renderer.
std::optional<PixelBuffer> drawnBitmap(int width, int height, const std::function<void(platform::DrawingContext&)>& draw) {
  platform::ImageRenderer* renderer = platform::ImageRenderer::installed();
  // Zero or negative sizes and a missing renderer give nothing; every caller then keeps the
  // picture it already had.
  if (renderer == nullptr || width < 1 || height < 1) return std::nullopt;
  // Scale 1 makes width and height pixel counts; the drawing runs only if a current context exists
  // while rendering.
  return renderer->render(Size{static_cast<double>(width), static_cast<double>(height)}, 1, false, [&draw] {
    if (platform::DrawingContext* context = platform::DrawingContext::current()) draw(*context);
  });
}

// The picture redrawn to fill a bitmap of w × h pixels.
std::optional<PixelBuffer> redrawn(const platform::Image& image, int width, int height) {
  // The context argument is unused: the image draws itself over the whole bitmap.
  return drawnBitmap(width, height, [&image, width, height](platform::DrawingContext&) {
    image.draw(Rect(0, 0, width, height));
  });
}

// scaleImage and getFileIcon redraw only pictures for which this holds and return the others
// unchanged.
bool yieldsBitmap(const platform::Image& image) { return image.representation(1) != nullptr; }

// A picture smaller than its place (a tiny one, a small video frame) enlarged, at its own density of
// pixels, to fill the place (points) as far as its proportions allow: the view would enlarge it
// anyway, and its corners and border are then drawn at the size shown instead of growing with it.
ImagePtr enlargedToFill(const ImagePtr& image, Size place) {
  if (!image) return image;
  const Size size = image->size();
  const auto bitmap = image->representation(1);
  if (size.width <= 0 || size.height <= 0 || bitmap == nullptr) return image;
  // Example: a 100×50 point picture in a 300×200 place gives factor min(3, 4) = 3, so 300×150
  // points.
  const double factor = std::min(place.width / size.width, place.height / size.height);
  // The negated test also returns the picture unchanged when the factor is NaN, as well as when it
  // is 1 or less.
  if (!(factor > 1)) return image;
  // Pixels per point; with a 200-pixel-wide bitmap in the example above, density is 2 and the
  // bitmap becomes 600×300.
  const double density = bitmap->width / size.width;
  const int width = static_cast<int>(size.width * factor * density);
  const int height = static_cast<int>(size.height * factor * density);
  auto pixels = redrawn(*image, width, height);
  // Passing the density keeps the new point size at size × factor.
  return pixels ? platform::Image::withPixels(std::move(*pixels), density) : image;
}

}  // namespace

// The constructor needs Private, so generators are always shared-owned, which weak_from_this in
// the queued work relies on.
std::shared_ptr<ThumbnailGenerator> ThumbnailGenerator::create(int maxConcurrent, std::int64_t cacheSize,
                                                               std::shared_ptr<platform::ThumbnailService> service) {
  return std::make_shared<ThumbnailGenerator>(Private{}, maxConcurrent, cacheSize, std::move(service));
}

ThumbnailGenerator::ThumbnailGenerator(Private, int maxConcurrent, std::int64_t cacheSize,
                                       std::shared_ptr<platform::ThumbnailService> service)
    : operationQueue_(std::make_shared<platform::OperationQueue>(queueName, maxConcurrent)),
      service_(std::move(service)),
      maxCacheSize_(cacheSize) {}

// Neither cancels nor waits: queued work finds the generator gone and ends.
ThumbnailGenerator::~ThumbnailGenerator() = default;

// A fresh id is made even for a cache hit, whose result reaches the delegate synchronously, inside
// this call, before the id is returned.
std::string ThumbnailGenerator::requestThumbnail(const ImagePreviewItem& item, long index, Size size) {
  const std::string requestId = platform::newUuidString();
  if (ImagePtr cached = getCachedThumbnail(item.path)) {
    if (const auto receiver = delegate()) receiver->thumbnailGenerator(*this, {index, item.path, cached, requestId, true});
    return requestId;
  }
  // Falls back to a scale of 2 when no main-screen factor is known.
  const double scale = platform::Screen::mainBackingScaleFactor().value_or(2.0);
  ThumbnailRequest request{item, size, scale, index, requestId};
  {
    std::lock_guard guard(lock_);
    // Recorded before queuing: the worker's first isPending check would otherwise drop the
    // request.
    pendingRequests_[requestId] = request;
  }
  operationQueue_->addOperation(
      [weakSelf = weak_from_this(), service = service_, request, keepQueue = operationQueue_] {
        generateThumbnail(weakSelf, service, request);
      });
  return requestId;
}

ImagePtr ThumbnailGenerator::getCachedThumbnail(const std::string& path) {
  std::lock_guard guard(lock_);
  const auto found = thumbnailCache_.find(path);
  if (found == thumbnailCache_.end()) return nullptr;
  // Moving the path to the back keeps the front the least recently used entry, which
  // addToCacheUnsafe evicts first.
  const auto used = std::find(cacheAccessOrder_.begin(), cacheAccessOrder_.end(), path);
  if (used != cacheAccessOrder_.end()) cacheAccessOrder_.erase(used);
  cacheAccessOrder_.push_back(path);
  return found->second;
}

void ThumbnailGenerator::cancelAllRequests() {
  {
    std::lock_guard guard(lock_);
    pendingRequests_.clear();
  }
  // Operations already executing are left to stop by themselves at their next isPending check,
  // which now fails.
  for (const auto& operation : operationQueue_->operations()) {
    if (!operation->isExecuting()) operation->cancel();
  }
}

// Pending requests are untouched, so work still in flight puts its picture back into the cache on
// delivery.
void ThumbnailGenerator::clearCache() {
  std::lock_guard guard(lock_);
  thumbnailCache_.clear();
  cacheAccessOrder_.clear();
}

std::vector<std::string> ThumbnailGenerator::cachedPaths() const {
  std::lock_guard guard(lock_);
  // A copy, oldest use first.
  return cacheAccessOrder_;
}

std::size_t ThumbnailGenerator::pendingRequestCount() const {
  std::lock_guard guard(lock_);
  return pendingRequests_.size();
}

bool ThumbnailGenerator::isPending(const std::string& requestId) const {
  std::lock_guard guard(lock_);
  return pendingRequests_.count(requestId) != 0;
}

void ThumbnailGenerator::generateThumbnail(const std::weak_ptr<ThumbnailGenerator>& weakSelf,
                                           const std::shared_ptr<platform::ThumbnailService>& service,
                                           const ThumbnailRequest& request) {
  const std::string& path = request.item.path;
  {
    // The strong reference lives only in this block, so the generator is not held through the slow
    // service call below.
    const auto self = weakSelf.lock();
    if (!self) return;
    debugLog("generateThumbnail called for index " + std::to_string(request.index) + ", path: " + path +
             ", size: " + platform::toString(request.size));
    if (!self->isPending(request.requestId)) {
      debugLog("request already cancelled for index " + std::to_string(request.index));
      return;
    }
    std::error_code error;
    // The error_code overload means a failed check counts as a missing file instead of throwing;
    // the failed result clears the pending entry.
    if (!std::filesystem::exists(path, error)) {
      debugLog("file does not exist: " + path);
      self->deliverResult({request.index, path, nullptr, request.requestId, false}, path);
      return;
    }
  }

  debugLog("file exists, creating QL request");
  debugLog("calling QLThumbnailGenerator.shared.generateRepresentations");
  // The service can poll this to stop early: it is true once the generator is gone or the request
  // is no longer pending.
  platform::ThumbnailServiceRequest serviceRequest{path, request.size, request.scale, [weakSelf, id = request.requestId] {
                                                     const auto self = weakSelf.lock();
                                                     return !self || !self->isPending(id);
                                                   }};
  const platform::ThumbnailRepresentation representation = service->generateRepresentation(serviceRequest);
  debugLog(std::string("QLThumbnailGenerator callback received, thumbnail: ") + (representation.image ? "YES" : "NO") +
           ", error: " + (representation.image ? "(null)" : representation.error));

  if (weakSelf.expired()) return;
  if (const auto self = weakSelf.lock(); !self || !self->isPending(request.requestId)) {
    debugLog("request was cancelled during QL generation");
    return;
  }
  bool success = false;
  ImagePtr picture;
  if (representation.image) {
    debugLog("using QL thumbnail");
    picture = representation.image;
    success = true;
  } else {
    // fallbackPicture sets success itself.
    picture = fallbackPicture(weakSelf, request, success);
  }
  if (picture) {
    // Corner radius and border width are in points and are turned into pixels by the request's
    // scale; enlarging first keeps them at the size shown.
    picture = roundCorners(enlargedToFill(picture, request.size), thumbnailCornerRadius * request.scale,
                           thumbnailBorderWidth * request.scale);
  }
  // A null picture is delivered too, so the pending entry is cleared and the delegate learns of
  // the failure.
  if (const auto self = weakSelf.lock()) {
    self->deliverResult({request.index, path, picture, request.requestId, success}, path);
  }
}

ImagePtr ThumbnailGenerator::fallbackPicture(const std::weak_ptr<ThumbnailGenerator>& weakSelf,
                                             const ThumbnailRequest& request, bool& success) {
  debugLog("QL failed, trying direct NSImage load");
  platform::DecodingLimits limits;
  // Decoding stops under the same condition as the service request.
  limits.shouldStop = [weakSelf, id = request.requestId] {
    const auto self = weakSelf.lock();
    return !self || !self->isPending(id);
  };
  if (ImagePtr loaded = platform::pictureOfFile(request.item.path, limits)) {
    debugLog("direct NSImage load succeeded, original size: " + platform::toString(loaded->size()) +
             ", target size: " + platform::toString(request.size));
    success = true;
    // scaleImage only shrinks; enlargedToFill later enlarges small pictures.
    return scaleImage(loaded, request.size);
  }
  debugLog("direct NSImage load failed, using file icon");
  ImagePtr icon = getFileIcon(request.item.path, request.size);
  // Failure is reported only when not even an icon is found.
  success = icon != nullptr;
  return icon;
}

void ThumbnailGenerator::deliverResult(const ThumbnailResult& result, const std::string& path) {
  {
    std::lock_guard guard(lock_);
    // Erased before the post, so the request no longer counts as pending by the time the delegate
    // sees the result.
    pendingRequests_.erase(result.requestId);
    if (result.image) addToCacheUnsafe(result.image, path);
  }
  platform::MainQueue::async([weakSelf = weak_from_this(), result] {
    const auto self = weakSelf.lock();
    if (!self) return;
    if (const auto receiver = self->delegate()) receiver->thumbnailGenerator(*self, result);
  });
}

void ThumbnailGenerator::addToCacheUnsafe(const ImagePtr& image, const std::string& path) {
  // A path already cached gets the new picture and becomes the most recently used, without any
  // eviction.
  if (const auto cached = thumbnailCache_.find(path); cached != thumbnailCache_.end()) {
    cached->second = image;
    const auto used = std::find(cacheAccessOrder_.begin(), cacheAccessOrder_.end(), path);
    if (used != cacheAccessOrder_.end()) cacheAccessOrder_.erase(used);
    cacheAccessOrder_.push_back(path);
    return;
  }
  // Evicts one entry, the least recently used; with a limit of 0 or less the first entry still
  // goes in and the cache then holds one picture.
  if (static_cast<std::int64_t>(thumbnailCache_.size()) >= maxCacheSize_ && !cacheAccessOrder_.empty()) {
    thumbnailCache_.erase(cacheAccessOrder_.front());
    cacheAccessOrder_.erase(cacheAccessOrder_.begin());
  }
  thumbnailCache_[path] = image;
  cacheAccessOrder_.push_back(path);
}

ImagePtr ThumbnailGenerator::scaleImage(const ImagePtr& image, Size target) {
  if (!image) return image;
  const Size size = image->size();
  if (size.width <= 0 || size.height <= 0) return image;
  // Capped at 1, so a picture is never enlarged: 4000×3000 into 200×200 gives s = 0.05 and
  // 200×150, while 100×80 stays 100×80 but is still redrawn.
  const double s = std::min({target.width / size.width, target.height / size.height, 1.0});
  const int width = static_cast<int>(size.width * s);
  const int height = static_cast<int>(size.height * s);
  if (width < 1 || height < 1 || !yieldsBitmap(*image)) return image;
  auto pixels = redrawn(*image, width, height);
  if (!pixels) return image;
  debugLog("scaled image from " + platform::toString(size) + " to " +
           platform::toString(Size{static_cast<double>(width), static_cast<double>(height)}));
  // Density 1, so the point size equals the pixel size.
  return platform::Image::withPixels(std::move(*pixels), 1);
}

ImagePtr ThumbnailGenerator::getFileIcon(const std::string& path, Size targetSize) {
  ImagePtr icon = platform::iconForFile(path);
  // The icon becomes a square on the shorter side: 300×200 gives 200×200 pixels.
  const int side = static_cast<int>(std::min(targetSize.width, targetSize.height));
  if (side < 1 || !icon || !yieldsBitmap(*icon)) return icon;
  auto pixels = redrawn(*icon, side, side);
  if (!pixels) return icon;
  return platform::Image::withPixels(std::move(*pixels), 1);
}

ImagePtr ThumbnailGenerator::roundCorners(const ImagePtr& image, double radius, double borderWidth) {
  if (!image) return image;
  const auto bitmap = image->representation(1);
  if (bitmap == nullptr || bitmap->width < 1 || bitmap->height < 1) return image;
  const int pw = bitmap->width;
  const int ph = bitmap->height;
  // The radius is limited to half the shorter side: a 100×40 bitmap with radius 30 gets 20.
  const double r = std::min(radius, std::min(pw, ph) / 2.0);
  auto pixels = drawnBitmap(pw, ph, [&](platform::DrawingContext& context) {
    const Rect bounds(0, 0, pw, ph);
    context.saveState();
    context.clipToPath(platform::BezierPath::roundedRect(bounds, r, r), platform::WindingRule::nonZero);
    image->draw(bounds);
    // Restoring drops the clip, so the border is stroked unclipped.
    context.restoreState();
    if (borderWidth > 0) {
      // Insetting by half the line width keeps the whole stroke inside the bitmap, and shrinking
      // the radius by the same amount makes the border follow the clipped corner.
      const double inset = borderWidth / 2;
      const double borderRadius = std::max(0.0, r - inset);
      context.setStrokeColor(platform::Color::black());
      context.setLineWidth(borderWidth);
      context.strokePath(platform::BezierPath::roundedRect(
          Rect(inset, inset, pw - borderWidth, ph - borderWidth), borderRadius, borderRadius));
    }
  });
  if (!pixels) return image;
  const Size size = image->size();
  // The density pw / width keeps the picture's own point size, which setSize then sets explicitly.
  ImagePtr rounded = platform::Image::withPixels(std::move(*pixels), size.width > 0 ? pw / size.width : 1);
  rounded->setSize(size);
  return rounded;
}

}  // namespace pellora::views
