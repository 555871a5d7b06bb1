#pragma once
// Makes the pictures of an image preview off the main thread: asks the thumbnailing service, falls
// back to loading the file as a picture and then to the file's icon, rounds the corners and draws
// a thin black border, keeps finished pictures in a small least-recently-used cache keyed by path,
// and hands every result to its delegate on the main thread. Requests cancelled by the owner are
// dropped before the work starts and again after the service answers.
//
// Made shared (create); queued work holds the generator weakly, so dropping it never waits for a
// running decode, and work that finds it gone does nothing.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/OperationQueue.h"
#include "platform/media/ThumbnailService.h"
#include "views/imagepreview/ThumbnailGeneratorDelegate.h"
#include "views/imagepreview/ThumbnailRequest.h"

namespace pellora::views {

class ThumbnailGenerator : public std::enable_shared_from_this<ThumbnailGenerator> {
 public:
  static constexpr double thumbnailCornerRadius = 4.0;
  static constexpr double thumbnailBorderWidth = 1.0;
  static constexpr const char* queueName = "net.vantorel.ImagePreview.ThumbnailGenerator";

  // At most maxConcurrent pictures made at once; cacheSize pictures kept (at least the last one).
  static std::shared_ptr<ThumbnailGenerator> create(
      int maxConcurrent, std::int64_t cacheSize,
      std::shared_ptr<platform::ThumbnailService> service = platform::ThumbnailService::shared());
  ~ThumbnailGenerator();
  ThumbnailGenerator(const ThumbnailGenerator&) = delete;
  ThumbnailGenerator& operator=(const ThumbnailGenerator&) = delete;

  // Main thread only.
  void setDelegate(std::weak_ptr<ThumbnailGeneratorDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<ThumbnailGeneratorDelegate> delegate() const { return delegate_.lock(); }

  // Main thread. A cached picture is handed to the delegate at once; otherwise the work is queued.
  // Returns the request's id.
  std::string requestThumbnail(const ImagePreviewItem& item, long index, platform::Size size);
  // The cached picture of the path, or null; a hit counts as a use.
  platform::ImagePtr getCachedThumbnail(const std::string& path);
  // Forgets every pending request and cancels the work not started yet; running work is dropped at
  // its next check.
  void cancelAllRequests();
  void clearCache();

  std::int64_t maxCacheSize() const { return maxCacheSize_; }
  const std::shared_ptr<platform::ThumbnailService>& service() const { return service_; }
  const platform::OperationQueue& operationQueue() const { return *operationQueue_; }
  // The cached paths, least recently used first.
  std::vector<std::string> cachedPaths() const;
  std::size_t pendingRequestCount() const;

  // The picture reduced to fit the target (never enlarged), redrawn at its new size in points.
  static platform::ImagePtr scaleImage(const platform::ImagePtr& image, platform::Size target);
  // The file's icon redrawn as a square whose side is the target's smaller side.
  static platform::ImagePtr getFileIcon(const std::string& path, platform::Size targetSize);
  // The picture with transparent rounded corners and, for a positive width, a black border.
  static platform::ImagePtr roundCorners(const platform::ImagePtr& image, double radius, double borderWidth);

 private:
  struct Private {};

 public:
  ThumbnailGenerator(Private, int maxConcurrent, std::int64_t cacheSize,
                     std::shared_ptr<platform::ThumbnailService> service);

 private:
  // Runs on the queue; holds the generator only while it touches it, not across the service's work.
  static void generateThumbnail(const std::weak_ptr<ThumbnailGenerator>& weakSelf,
                                const std::shared_ptr<platform::ThumbnailService>& service,
                                const ThumbnailRequest& request);
  // The picture when the service made none: the file loaded directly, else its icon.
  static platform::ImagePtr fallbackPicture(const std::weak_ptr<ThumbnailGenerator>& weakSelf,
                                            const ThumbnailRequest& request, bool& success);
  void deliverResult(const ThumbnailResult& result, const std::string& path);
  void addToCacheUnsafe(const platform::ImagePtr& image, const std::string& path);
  bool isPending(const std::string& requestId) const;

  std::weak_ptr<ThumbnailGeneratorDelegate> delegate_;
  // Shared with the queued work, which keeps the queue alive until it has run.
  std::shared_ptr<platform::OperationQueue> operationQueue_;
  std::shared_ptr<platform::ThumbnailService> service_;
  mutable std::mutex lock_;  // guards the three tables below
  std::map<std::string, ThumbnailRequest> pendingRequests_;
  std::unordered_map<std::string, platform::ImagePtr> thumbnailCache_;
  std::vector<std::string> cacheAccessOrder_;  // least recently used first, each path once
  const std::int64_t maxCacheSize_;
};

}  // namespace pellora::views
