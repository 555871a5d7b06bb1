#pragma once
// Helpers for image preview tests: a thumbnailing service that answers with blank pictures of a
// shape chosen by the file's name (wide for names starting "wide", tall otherwise) and can hold its
// callers until opened, clicks and keys sent the way the window sends them, and waiting on the
// main loop for a condition.
#include <QTest>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>

#include "platform/media/ThumbnailService.h"
#include "platform/ui/Event.h"
#include "platform/ui/Image.h"
#include "platform/ui/PixelBuffer.h"
#include "platform/ui/View.h"

namespace pellora::testing {

class ShapedService : public platform::ThumbnailService {
 public:
  explicit ShapedService(bool closed = false) : closed_(closed) {}

  platform::ThumbnailRepresentation generateRepresentation(const platform::ThumbnailServiceRequest& request) override {
    std::unique_lock lock(mutex_);
    ++entered_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !closed_; });
    const bool wide = std::filesystem::path(request.path).filename().string().rfind("wide", 0) == 0;
    platform::PixelBuffer pixels(wide ? 200 : 100, wide ? 100 : 200);
    std::fill(pixels.pixels.begin(), pixels.pixels.end(), 0xff3070c0u);
    return {platform::Image::withPixels(std::move(pixels)), {}};
  }
  void open() {
    std::lock_guard lock(mutex_);
    closed_ = false;
    changed_.notify_all();
  }
  int entered() {
    std::lock_guard lock(mutex_);
    return entered_;
  }
  void waitUntilEntered(int count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return entered_ >= count; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool closed_;
  int entered_ = 0;
};

inline bool isWide(const platform::ImagePtr& image) { return image && image->size().width > image->size().height; }

// Runs the main loop until the condition holds (or a generous limit passes).
inline bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 30000); }

inline platform::Event keyEvent(int code) {
  platform::Event event;
  event.type = platform::EventType::keyDown;
  event.keyCode = code;
  return event;
}

// A click at a point of the root view, delivered to the view the hit test finds.
inline void clickAt(platform::View& root, platform::Point point) {
  platform::View* target = root.hitTest(point);
  if (target == nullptr) return;
  platform::Event event;
  event.locationInWindow = point;
  event.clickCount = 1;
  event.type = platform::EventType::leftMouseDown;
  target->mouseDown(event);
  event.type = platform::EventType::leftMouseUp;
  target->mouseUp(event);
}

}  // namespace pellora::testing
