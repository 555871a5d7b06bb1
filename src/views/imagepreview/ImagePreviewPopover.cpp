/*
 * Wraps a platform popover around the preview's content controller. make builds the controller and
 * routes its navigate and close callbacks to this wrapper through weak pointers. The constructor
 * sizes the popover to the controller's content, makes it transient, and registers the wrapper as
 * its delegate. When the popover closes, onDismiss is forwarded on a later main-queue turn.
 */
#include "views/imagepreview/ImagePreviewPopover.h"

#include "platform/core/MainQueue.h"

namespace pellora::views {

std::shared_ptr<ImagePreviewPopover> ImagePreviewPopover::make(std::vector<ImagePreviewItem> items, long currentIndex,
                                                               const ImagePreviewConfiguration& configuration,
                                                               std::shared_ptr<platform::ThumbnailService> service) {
  auto controller = std::make_shared<ImagePreviewPopoverViewController>(std::move(items), currentIndex, configuration,
                                                                        std::move(service));
  auto wrapper = std::make_shared<ImagePreviewPopover>(controller);
  // The wrapper owns the controller, so the controller's callbacks capture the wrapper weakly;
  // strong captures would form an ownership cycle.
  std::weak_ptr<ImagePreviewPopover> weak = wrapper;
  controller->onNavigate = [weak](long index) {
    auto self = weak.lock();
    if (self && self->onNavigate) self->onNavigate(index);
  };
  controller->onClose = [weak] {
    if (auto self = weak.lock()) self->close();
  };
  return wrapper;
}

ImagePreviewPopover::ImagePreviewPopover(std::shared_ptr<ImagePreviewPopoverViewController> controller)
    : contentViewController_(std::move(controller)) {
  popover_.setContentViewController(contentViewController_);
  // The size comes from the controller's configuration, before its view is loaded.
  popover_.setContentSize(contentViewController_->contentSize());
  popover_.setBehavior(platform::PopoverBehavior::transient);
  popover_.setDelegate(this);
}

void ImagePreviewPopover::show(const platform::Rect& rect, platform::View& view, platform::RectEdge preferredEdge) {
  popover_.show(rect, view, preferredEdge);
}

void ImagePreviewPopover::close() { popover_.close(); }

void ImagePreviewPopover::popoverDidClose(platform::Popover&) {
  std::weak_ptr<ImagePreviewPopover> weak = weak_from_this();
  // onDismiss runs on a later turn, so the owner can release this wrapper, as the preview view
  // does, without destroying it inside its own delegate call.
  platform::MainQueue::async([weak] {
    auto self = weak.lock();
    if (self && self->onDismiss) self->onDismiss();
  });
}

}  // namespace pellora::views
