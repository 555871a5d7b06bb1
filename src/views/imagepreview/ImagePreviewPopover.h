#pragma once
// The popover that shows one previewed file large. It closes on Escape, its close button, a click
// on the picture and any click outside it; stepping and the close are reported to its owner.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Popover.h"
#include "views/imagepreview/ImagePreviewConfiguration.h"
#include "views/imagepreview/ImagePreviewItem.h"
#include "views/imagepreview/ImagePreviewPopoverViewController.h"

namespace pellora::views {

class ImagePreviewPopover : public platform::PopoverDelegate, public std::enable_shared_from_this<ImagePreviewPopover> {
 public:
  static std::shared_ptr<ImagePreviewPopover> make(
      std::vector<ImagePreviewItem> items, long currentIndex, const ImagePreviewConfiguration& configuration,
      std::shared_ptr<platform::ThumbnailService> service = platform::ThumbnailService::shared());

  std::function<void(long)> onNavigate;
  std::function<void()> onDismiss;

  void show(const platform::Rect& rect, platform::View& view, platform::RectEdge preferredEdge);
  void close();
  void popoverDidClose(platform::Popover& popover) override;

  platform::Popover& popover() { return popover_; }
  ImagePreviewPopoverViewController& contentViewController() const { return *contentViewController_; }

  ImagePreviewPopover(std::shared_ptr<ImagePreviewPopoverViewController> controller);

 private:
  platform::Popover popover_;
  std::shared_ptr<ImagePreviewPopoverViewController> contentViewController_;
};

}  // namespace pellora::views
