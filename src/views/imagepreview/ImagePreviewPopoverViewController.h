#pragma once
// The content of the preview popover: one file shown large, with buttons to step to the previous
// and next file and to close. It makes the large picture with a generator of its own and shows the
// preview's smaller picture until then; a late picture for a file it no longer shows is dropped.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"
#include "views/imagepreview/ImagePreviewConfiguration.h"
#include "views/imagepreview/ImagePreviewItem.h"
#include "views/imagepreview/ThumbnailGenerator.h"
#include "views/imagepreview/ThumbnailGeneratorDelegate.h"

namespace pellora::views {

class ImagePreviewPopoverViewController : public platform::ViewController,
                                          public ThumbnailGeneratorDelegate,
                                          public std::enable_shared_from_this<ImagePreviewPopoverViewController> {
 public:
  static constexpr platform::EdgeInsets imageInsets{40, 8, 8, 8};

  ImagePreviewPopoverViewController(std::vector<ImagePreviewItem> items, long currentIndex,
                                    const ImagePreviewConfiguration& configuration,
                                    std::shared_ptr<platform::ThumbnailService> service);

  std::function<void(long)> onNavigate;
  std::function<void()> onClose;

  void loadView() override;
  void viewDidLoad() override;
  void keyDown(const platform::Event& event);
  void navigateBack();
  void navigateForward();
  void closeClicked();
  void imageClicked();
  void thumbnailGenerator(ThumbnailGenerator& generator, const ThumbnailResult& result) override;

  long currentIndex() const { return currentIndex_; }
  const std::vector<ImagePreviewItem>& items() const { return items_; }
  platform::ImageView* imageView() const { return imageView_.get(); }
  platform::Button* backButton() const { return backButton_.get(); }
  platform::Button* forwardButton() const { return forwardButton_.get(); }
  platform::Button* closeButton() const { return closeButton_.get(); }
  ThumbnailGenerator* generator() const { return thumbnailGenerator_.get(); }
  // The popover's size in points: the picture area and the insets around it.
  platform::Size contentSize() const;

 private:
  std::shared_ptr<platform::Button> makeButton(const std::string& symbol, const std::string& description,
                                               void (ImagePreviewPopoverViewController::*action)());
  void updateDisplay();
  void updateNavigationButtons();

  std::vector<ImagePreviewItem> items_;
  long currentIndex_;
  const ImagePreviewConfiguration configuration_;
  std::shared_ptr<platform::ThumbnailService> service_;
  std::shared_ptr<ThumbnailGenerator> thumbnailGenerator_;
  std::shared_ptr<platform::ImageView> imageView_;
  std::shared_ptr<platform::Button> backButton_, forwardButton_, closeButton_;
};

}  // namespace pellora::views
