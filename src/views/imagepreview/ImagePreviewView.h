#pragma once
// Shows the selected media files: one picture with cards peeking out behind it when more are
// selected, or a page of a grid. Back, forward and grid buttons fade in under the pointer; the
// arrow keys step; a click on a grid cell opens that file alone, a click on the single picture
// (or Space or Return while the view has the keyboard) opens it large in a popover. Pictures come
// from the view's own thumbnail generator; a result for a file the view no longer shows at that
// place is dropped.
//
// Made shared (make): the generator and the variables' listeners hold the view weakly.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ClickGestureRecognizer.h"
#include "platform/ui/View.h"
#include "toolkit/variables/AnyReadWriteVariable.h"
#include "views/imagepreview/ControlsOverlayView.h"
#include "views/imagepreview/ImagePreviewConfiguration.h"
#include "views/imagepreview/ImagePreviewItem.h"
#include "views/imagepreview/ImagePreviewLayout.h"
#include "views/imagepreview/NonExpandingImageView.h"
#include "views/imagepreview/ThumbnailGenerator.h"
#include "views/imagepreview/ThumbnailGeneratorDelegate.h"

namespace pellora::views {

class ImagePreviewPopover;

class ImagePreviewView : public platform::View, public ThumbnailGeneratorDelegate {
 public:
  // The configuration used when none is given.
  static ImagePreviewConfiguration fallbackConfiguration();
  // The file name extensions (lower case) of the files previewed by a picture of their own.
  static const std::vector<std::string>& previewableExtensions();
  static std::shared_ptr<ImagePreviewView> make(
      const ImagePreviewConfiguration& configuration = fallbackConfiguration(),
      std::shared_ptr<platform::ThumbnailService> service = platform::ThumbnailService::shared());
  ~ImagePreviewView() override;

  virtual void setFilePaths(const std::vector<std::string>& paths);
  virtual void setSelectedIndex(long index);
  virtual void bindPaths(AnyReadWriteVariable<std::vector<std::string>> variable);
  virtual void bindSelection(AnyReadWriteVariable<long> variable);

  void thumbnailGenerator(ThumbnailGenerator& generator, const ThumbnailResult& result) override;

  void layout() override;
  bool acceptsFirstResponder() const override { return true; }
  void keyDown(const platform::Event& event) override;
  void mouseEntered(const platform::Event& event) override;
  void mouseExited(const platform::Event& event) override;

  void navigateBackward();
  void navigateForward();
  void toggleGridMode();
  void gridCellClicked(platform::ClickGestureRecognizer& recognizer);
  void singleImageClicked(platform::ClickGestureRecognizer& recognizer);

  // What the view shows now.
  const ImagePreviewConfiguration& configuration() const { return configuration_; }
  const std::vector<ImagePreviewItem>& items() const { return items_; }
  ImagePreviewDisplayMode displayMode() const { return displayMode_; }
  const ImagePreviewResolvedLayout& overviewLayout() const { return overviewLayout_; }
  const ImagePreviewGridLayout& activeGridLayout() const { return activeGridLayout_; }
  long currentIndex() const { return currentIndex_; }
  long gridPageIndex() const { return gridPageIndex_; }
  platform::View& contentView() const { return *contentView_; }
  const std::vector<std::shared_ptr<platform::View>>& stackIndicatorViews() const { return stackIndicatorViews_; }
  NonExpandingImageView* singleImageView() const { return singleImageView_.lock().get(); }
  ControlsOverlayView& controlsContainer() const { return *controlsContainer_; }
  platform::Button& backButton() const { return *backButton_; }
  platform::Button& forwardButton() const { return *forwardButton_; }
  platform::Button& gridToggleButton() const { return *gridToggleButton_; }
  ThumbnailGenerator& thumbnailGenerator() const { return *thumbnailGenerator_; }
  ImagePreviewPopover* previewPopover() const { return previewPopover_.get(); }

  // The picture views of the current display, in display order.
  std::vector<NonExpandingImageView*> imageViews() const;
  // The rectangle the picture takes inside an image view that scales it proportionally.
  static platform::Rect displayedImageRect(const platform::ImageView& imageView);
  // The pixel size asked of the generator for the current mode.
  platform::Size thumbnailSize() const;

 private:
  struct Private {};

 public:
  ImagePreviewView(Private, const ImagePreviewConfiguration& configuration,
                   std::shared_ptr<platform::ThumbnailService> service);

 private:
  std::shared_ptr<platform::Button> createNavigationButton(const std::string& symbolName, void (ImagePreviewView::*action)());
  std::weak_ptr<ImagePreviewView> weakSelf();

  ImagePreviewResolvedLayout resolveOverviewLayout(std::size_t count) const;
  void refreshOverviewLayout();
  long pageOf(long index) const;
  void applyPreferredLayoutForCurrentItems();
  void showOverviewLayout();
  void updateCurrentIndex(long index);
  void rebuildDisplay();
  void updateSingleModeDisplay();
  void updateGridModeDisplay();
  void removeStackIndicator();
  std::shared_ptr<NonExpandingImageView> createImageView(long index);
  std::shared_ptr<platform::View> createGridCell(long index, platform::Size cellSize);
  void createStackIndicator();
  void updateStackIndicatorLayout(double stepSize);
  void placeOverlay();
  void updateControlsVisibility();
  void requestVisibleThumbnails();
  void requestThumbnail(long index, std::optional<platform::Size> size = std::nullopt);
  void askGenerator(long index, platform::Size size);
  // Asks for the pictures of items first to end − 1 (the next page) on the generator's free places,
  // so that paging on finds them made; the visible ones were asked first and keep their places.
  void askAhead(long first, long end, platform::Size size);
  // The picture a cell can show at once: the cached one, or in grid mode the item's own.
  platform::ImagePtr heldPicture(long index);
  void updateImageView(long index, const platform::ImagePtr& picture);
  void showPopover();

  const ImagePreviewConfiguration configuration_;
  std::vector<ImagePreviewItem> items_;
  ImagePreviewDisplayMode displayMode_ = ImagePreviewDisplayMode::single;
  ImagePreviewResolvedLayout overviewLayout_;
  ImagePreviewGridLayout activeGridLayout_{3, 2};
  long currentIndex_ = 0;
  long gridPageIndex_ = 0;
  std::optional<AnyReadWriteVariable<std::vector<std::string>>> pathsVariable_;
  std::optional<AnyReadWriteVariable<long>> selectionVariable_;
  std::shared_ptr<platform::View> contentView_;
  std::vector<std::shared_ptr<platform::View>> stackIndicatorViews_;
  std::weak_ptr<NonExpandingImageView> singleImageView_;
  std::shared_ptr<ControlsOverlayView> controlsContainer_;
  std::shared_ptr<platform::Button> backButton_, forwardButton_, gridToggleButton_;
  std::shared_ptr<ThumbnailGenerator> thumbnailGenerator_;
  std::shared_ptr<ImagePreviewPopover> previewPopover_;
  platform::Size builtForSize_;  // the bounds size the display was last built for
  // Paths asked of the generator whose picture has not come yet: a rebuilt display asks only once.
  std::set<std::string> pathsInFlight_;
};

}  // namespace pellora::views
