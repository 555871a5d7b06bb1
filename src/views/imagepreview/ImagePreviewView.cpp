/*
 * Shows a list of files as pictures: one at a time with a card stack behind it, or as a paged
 * grid, with buttons that fade in on hover to step and to switch modes. setFilePaths, called by
 * the bound paths variable's listener, resets the items, the current index and the thumbnail
 * generator, then picks a layout and builds subviews. Pictures come from a generator this view is
 * delegate of; results return on the main queue and are matched by index and path. Selection goes
 * through the bound selection variable when present, else directly; the popover reports stepping
 * the same way.
 */
#include "views/imagepreview/ImagePreviewView.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"
#include "platform/ui/Color.h"
#include "platform/ui/Event.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SymbolImages.h"
#include "platform/ui/TrackingArea.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "views/imagepreview/ImagePreviewPopover.h"
#include "views/imagepreview/PreviewGridCell.h"

namespace pellora::views {
namespace {

using platform::Rect;
using platform::Size;

// Sizes in points: the inset from the view's edges, the gap between grid cells, the side of an
// overlay button and the offset between stacked cards. The last constant is the overlay's fade
// time in seconds.
constexpr double contentInset = 8;
constexpr double cellSpacing = 4;
constexpr double buttonSide = 28;
constexpr double stackStep = 4;
constexpr double hoverFadeSeconds = 0.2;

void debugLog(const std::string& line) { platform::debugLog("{Tovik} " + line); }

// Compares the extension, lower-cased and without its dot, with previewableExtensions. E.g.
// "Photo.JPG" gives "jpg", which matches. A path with no extension is false.
bool hasPreviewableExtension(const std::string& path) {
  const std::vector<std::string>& extensions = ImagePreviewView::previewableExtensions();
  std::string extension = std::filesystem::path(path).extension().string();
  if (extension.empty()) return false;
  extension.erase(0, 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

platform::ImagePtr symbolOrEmpty(const std::string& name, const std::string& description) {
  return platform::systemSymbolImage(name, description);
}

std::string fileName(const ImagePreviewItem& item) { return std::filesystem::path(item.path).filename().string(); }

const char* modeName(ImagePreviewDisplayMode mode) { return mode == ImagePreviewDisplayMode::single ? "single" : "grid"; }

}  // namespace

const std::vector<std::string>& ImagePreviewView::previewableExtensions() {
  // Built on the first call and never destroyed, so the returned reference stays valid for the
  // whole run.
  static const auto& extensions = *new std::vector<std::string>{"jpg", "jpeg", "png", "gif", "bmp",  "tiff",
                                                                "tif", "heic", "heif", "webp", "mov", "mp4",
                                                                "m4v", "avi",  "mkv",  "wmv",  "flv", "webm"};
  return extensions;
}

ImagePreviewConfiguration ImagePreviewView::fallbackConfiguration() {
  // Matches the member defaults of ImagePreviewConfiguration, field by field.
  return {ImagePreviewLayoutPolicy::manual, 3, 2, 8, true, 600, 400};
}

std::shared_ptr<ImagePreviewView> ImagePreviewView::make(const ImagePreviewConfiguration& configuration,
                                                         std::shared_ptr<platform::ThumbnailService> service) {
  auto view = std::make_shared<ImagePreviewView>(Private{}, configuration, std::move(service));
  // The delegate needs a shared_ptr to the view, which does not exist yet inside the constructor.
  view->thumbnailGenerator_->setDelegate(std::static_pointer_cast<ThumbnailGeneratorDelegate>(view));
  return view;
}

ImagePreviewView::ImagePreviewView(Private, const ImagePreviewConfiguration& configuration,
                                   std::shared_ptr<platform::ThumbnailService> service)
    : configuration_(configuration) {
  setWantsLayer(true);
  layer()->backgroundColor = platform::Color::controlBackgroundColor();
  // The cache holds one page: the configured cells, e.g. 3 × 2 = 6, or 6 under the automatic
  // policy, whose largest grid is 3 × 2.
  const std::int64_t cacheSize = configuration_.layoutPolicy == ImagePreviewLayoutPolicy::automaticSelectionCount
                                     ? 6
                                     : configuration_.maxColumns * configuration_.maxRows;
  thumbnailGenerator_ = ThumbnailGenerator::create(static_cast<int>(configuration_.maxConcurrentThumbnails),
                                                   cacheSize, std::move(service));

  contentView_ = std::make_shared<platform::View>();
  contentView_->setWantsLayer(true);
  addSubview(contentView_);
  controlsContainer_ = std::make_shared<ControlsOverlayView>();
  controlsContainer_->setWantsLayer(true);
  // The overlay starts transparent, and while transparent ControlsOverlayView lets clicks through
  // to the pictures.
  controlsContainer_->setAlphaValue(0);
  addSubview(controlsContainer_);

  backButton_ = createNavigationButton("chevron.left", &ImagePreviewView::navigateBackward);
  forwardButton_ = createNavigationButton("chevron.right", &ImagePreviewView::navigateForward);
  gridToggleButton_ = createNavigationButton("square.grid.2x2", &ImagePreviewView::toggleGridMode);

  // Entering and leaving the view drive the overlay's fade in mouseEntered and mouseExited.
  addTrackingArea({Rect(), platform::trackingOption::mouseEnteredAndExited | platform::trackingOption::inVisibleRect});
  updateControlsVisibility();
}

// Stops outstanding work for this view. Any result that still arrives finds the weak pointer empty
// and is dropped.
ImagePreviewView::~ImagePreviewView() { thumbnailGenerator_->cancelAllRequests(); }

std::shared_ptr<platform::Button> ImagePreviewView::createNavigationButton(const std::string& symbolName,
                                                                           void (ImagePreviewView::*action)()) {
  auto button = std::make_shared<platform::Button>(Rect(0, 0, buttonSide, buttonSide));
  button->setBezelStyle(platform::BezelStyle::circular);
  button->setBordered(true);
  button->setImagePosition(platform::ImagePosition::imageOnly);
  button->setImage(platform::systemSymbolImage(symbolName));
  // The button lives inside the view, so it may call it directly. A click on a button hands the
  // keyboard to the view, so that the arrow keys step on from there.
  button->setAction([this, action](platform::Control&) {
    (this->*action)();
    if (platform::Window* owner = window()) owner->makeFirstResponder(this);
  });
  controlsContainer_->addSubview(button);
  return button;
}

std::weak_ptr<ImagePreviewView> ImagePreviewView::weakSelf() {
  // Valid only once the view is owned by a shared_ptr, which make guarantees. Callbacks capture
  // the weak pointer so they never keep the view alive.
  return std::static_pointer_cast<ImagePreviewView>(shared_from_this());
}

// MARK: paths and layouts

void ImagePreviewView::setFilePaths(const std::vector<std::string>& paths) {
  debugLog("setFilePaths called with " + std::to_string(paths.size()) + " paths");
  items_.clear();
  for (const auto& path : paths) items_.emplace_back(path);
  const auto first = std::find_if(items_.begin(), items_.end(),
                                  [](const ImagePreviewItem& item) { return hasPreviewableExtension(item.path); });
  // The current item is the first file with a previewable extension, else index 0, also for an
  // empty list. E.g. [notes.txt, a.png] starts at 1.
  currentIndex_ = first == items_.end() ? 0 : static_cast<long>(first - items_.begin());
  // Requests and cached pictures for the previous paths are dropped. pathsInFlight_ is emptied
  // with them, so a path present again is asked for again.
  thumbnailGenerator_->cancelAllRequests();
  thumbnailGenerator_->clearCache();
  pathsInFlight_.clear();
  applyPreferredLayoutForCurrentItems();
}

ImagePreviewResolvedLayout ImagePreviewView::resolveOverviewLayout(std::size_t count) const {
  // Zero or one item gets no grid. The manual policy uses the configured grid, each side at least
  // 1. The automatic policy fits the count: 2 → 2×1, 3 → 3×1, 4 → 2×2, and 5 or more → 3×2, paged
  // beyond 6.
  if (count <= 1) return ImagePreviewResolvedLayout::single();
  if (configuration_.layoutPolicy == ImagePreviewLayoutPolicy::manual) {
    return ImagePreviewResolvedLayout::gridOf(std::max<std::int64_t>(configuration_.maxColumns, 1),
                                              std::max<std::int64_t>(configuration_.maxRows, 1));
  }
  switch (count) {
    case 2: return ImagePreviewResolvedLayout::gridOf(2, 1);
    case 3: return ImagePreviewResolvedLayout::gridOf(3, 1);
    case 4: return ImagePreviewResolvedLayout::gridOf(2, 2);
    default: return ImagePreviewResolvedLayout::gridOf(3, 2);
  }
}

void ImagePreviewView::refreshOverviewLayout() {
  overviewLayout_ = resolveOverviewLayout(items_.size());
  // Paging and cell sizes read activeGridLayout_ even when there is no overview grid, so it falls
  // back to the configured grid, each side at least 1.
  activeGridLayout_ = overviewLayout_.grid.value_or(
      ImagePreviewGridLayout{std::max<std::int64_t>(configuration_.maxColumns, 1),
                             std::max<std::int64_t>(configuration_.maxRows, 1)});
}

long ImagePreviewView::pageOf(long index) const {
  // The page holding an index: e.g. index 7 on a 3×2 grid is on page 1. Without an overview grid
  // every index is on page 0.
  return overviewLayout_.isGrid() ? index / static_cast<long>(overviewLayout_.grid->cellsPerPage()) : 0;
}

void ImagePreviewView::applyPreferredLayoutForCurrentItems() {
  refreshOverviewLayout();
  // Only the automatic policy opens in the grid, and only with two or more items. The manual
  // policy always opens on the single picture.
  displayMode_ = configuration_.layoutPolicy == ImagePreviewLayoutPolicy::automaticSelectionCount &&
                         overviewLayout_.isGrid()
                     ? ImagePreviewDisplayMode::grid
                     : ImagePreviewDisplayMode::single;
  gridPageIndex_ = pageOf(currentIndex_);
  rebuildDisplay();
  updateControlsVisibility();
  debugLog("calling requestVisibleThumbnails");
  requestVisibleThumbnails();
}

void ImagePreviewView::showOverviewLayout() {
  refreshOverviewLayout();
  // Used by the grid toggle: switches to the grid under either policy, but stays single with fewer
  // than two items.
  displayMode_ = overviewLayout_.isGrid() ? ImagePreviewDisplayMode::grid : ImagePreviewDisplayMode::single;
  gridPageIndex_ = pageOf(currentIndex_);
  rebuildDisplay();
  updateControlsVisibility();
  requestVisibleThumbnails();
}

void ImagePreviewView::setSelectedIndex(long index) {
  // Indexes out of range are ignored. With a bound variable the change goes through the variable
  // and returns through its listener to updateCurrentIndex; otherwise it is applied here.
  if (index < 0 || index >= static_cast<long>(items_.size())) return;
  if (selectionVariable_) {
    selectionVariable_->setValue(index);
  } else {
    updateCurrentIndex(index);
  }
}

void ImagePreviewView::updateCurrentIndex(long index) {
  // Ignores an index equal to the current one, e.g. a variable reporting the value it already
  // holds. The grid page moves to the page holding the new index.
  if (index < 0 || index >= static_cast<long>(items_.size()) || index == currentIndex_) return;
  currentIndex_ = index;
  gridPageIndex_ = pageOf(index);
  rebuildDisplay();
}

// MARK: display

void ImagePreviewView::rebuildDisplay() {
  // Records the size built for, so layout() can skip passes that leave the size unchanged.
  builtForSize_ = bounds().size;
  contentView_->setFrame(bounds());
  placeOverlay();
  if (displayMode_ == ImagePreviewDisplayMode::single) {
    updateSingleModeDisplay();
  } else {
    updateGridModeDisplay();
  }
}

void ImagePreviewView::removeStackIndicator() {
  for (const auto& card : stackIndicatorViews_) card->removeFromSuperview();
  stackIndicatorViews_.clear();
}

void ImagePreviewView::updateSingleModeDisplay() {
  const auto subviews = contentView_->subviews();
  // The subviews are copied before the loop, because removing each one changes the view's own
  // list.
  for (const auto& subview : subviews) subview->removeFromSuperview();
  removeStackIndicator();
  singleImageView_.reset();
  // An empty list leaves the content area blank, with no stack.
  if (items_.empty() || currentIndex_ >= static_cast<long>(items_.size())) return;

  auto imageView = createImageView(currentIndex_);
  const Rect area = contentView_->bounds();
  // The picture fills the content area less contentInset on each side, never below zero.
  imageView->setFrame(Rect(contentInset, contentInset, std::max(0.0, area.width() - 2 * contentInset),
                           std::max(0.0, area.height() - 2 * contentInset)));
  singleImageView_ = imageView;
  contentView_->addSubview(imageView);
  // The card stack appears only when there are other files to step to.
  if (items_.size() >= 2) createStackIndicator();
}

std::shared_ptr<NonExpandingImageView> ImagePreviewView::createImageView(long index) {
  auto imageView = std::make_shared<NonExpandingImageView>();
  imageView->setImageScaling(platform::ImageScaling::proportionallyUpOrDown);
  imageView->setImageAlignment(platform::ImageAlignment::center);
  imageView->setWantsLayer(true);
  imageView->previewIndex = index;
  const ImagePreviewItem& item = items_[static_cast<std::size_t>(index)];
  imageView->setToolTip(fileName(item));
  // A held picture shows at once. Otherwise a placeholder shows and a request goes out; its result
  // is matched to this image view by previewIndex in updateImageView.
  if (auto held = heldPicture(index)) {
    imageView->setImage(std::move(held));
  } else {
    imageView->setImage(symbolOrEmpty("photo", "Loading"));
    requestThumbnail(index);
  }
  // Only the single picture opens the popover when clicked. Grid cells carry their own click
  // recognizer, which selects the item instead.
  if (displayMode_ == ImagePreviewDisplayMode::single) {
    auto weak = weakSelf();
    imageView->addGestureRecognizer(std::make_shared<platform::ClickGestureRecognizer>(
        [weak](platform::ClickGestureRecognizer& recognizer) {
          if (auto self = weak.lock()) self->singleImageClicked(recognizer);
        }));
  }
  return imageView;
}

void ImagePreviewView::createStackIndicator() {
  auto picture = singleImageView_.lock();
  if (!picture) return;
  // One card per further item, at most two: 2 items give 1 card, 3 or more give 2.
  const std::size_t cards = std::min<std::size_t>(items_.size(), 3) - 1;
  for (std::size_t k = 0; k < cards; ++k) {
    auto card = std::make_shared<platform::View>();
    card->setWantsLayer(true);
    platform::ViewLayer& layer = *card->layer();
    layer.backgroundColor = platform::Color::white();
    layer.borderColor = platform::Color::black();
    layer.borderWidth = 1;
    layer.cornerRadius = 4;
    layer.shadowColor = platform::Color::black();
    layer.shadowOpacity = 0.15;
    layer.shadowOffset = Size{1, -1};
    layer.shadowRadius = 2;
    card->layerDidChange();
    const auto& siblings = contentView_->subviews();
    // Each card is inserted at the picture's current position, just below it, so each later card
    // lies above the earlier ones.
    const auto at = std::find(siblings.begin(), siblings.end(), std::static_pointer_cast<platform::View>(picture));
    contentView_->insertSubview(card, static_cast<std::size_t>(at - siblings.begin()));
    stackIndicatorViews_.push_back(card);
  }
  updateStackIndicatorLayout(stackStep);
}

void ImagePreviewView::updateStackIndicatorLayout(double stepSize) {
  auto picture = singleImageView_.lock();
  if (!picture || stackIndicatorViews_.empty()) return;
  // The cards take the size of the picture as drawn, not of the image view. A zero rect, when
  // there are no bounds yet, leaves them where they were.
  const Rect r = displayedImageRect(*picture);
  if (r.width() <= 0 || r.height() <= 0) return;
  const double centerX = picture->frame().midX();
  const double centerY = picture->frame().midY();
  // E.g. two cards with a step of 4: card 0 moves 8 points right and 8 down from the picture's
  // centre, and card 1 moves 4.
  const std::size_t n = stackIndicatorViews_.size();
  for (std::size_t k = 0; k < n; ++k) {
    // Each card lies further right and lower than the one above it (y runs up here).
    const double offset = stepSize * static_cast<double>(n - k);
    stackIndicatorViews_[k]->setFrame(
        Rect(centerX + offset - r.width() / 2, centerY - offset - r.height() / 2, r.width(), r.height()));
  }
}

platform::Rect ImagePreviewView::displayedImageRect(const platform::ImageView& imageView) {
  const Rect bounds = imageView.bounds();
  if (bounds.width() <= 0 || bounds.height() <= 0) return Rect();
  const platform::ImagePtr& image = imageView.image();
  // Without an image, or with an image of zero size, the whole bounds are returned.
  if (!image) return bounds;
  const Size size = image->size();
  if (size.width <= 0 || size.height <= 0) return bounds;
  // Aspect fit scales by the smaller ratio. E.g. a 400×200 image in a 100×100 view scales by 0.25
  // to 100×50, placed at y 25 so that it is centred.
  const double scale = std::min(bounds.width() / size.width, bounds.height() / size.height);
  const Size shown{size.width * scale, size.height * scale};
  return Rect(bounds.midX() - shown.width / 2, bounds.midY() - shown.height / 2, shown.width, shown.height);
}

void ImagePreviewView::updateGridModeDisplay() {
  const auto subviews = contentView_->subviews();
  for (const auto& subview : subviews) subview->removeFromSuperview();
  removeStackIndicator();
  singleImageView_.reset();
  if (items_.empty()) return;

  const long columns = static_cast<long>(activeGridLayout_.columns);
  const long rows = static_cast<long>(activeGridLayout_.rows);
  const long perPage = columns * rows;
  // Only the current page's items are built: e.g. page 1 of a 3×2 grid holding 8 items shows
  // indexes 6 and 7.
  const long first = gridPageIndex_ * perPage;
  const long end = std::min(static_cast<long>(items_.size()), first + perPage);

  const Size size = bounds().size;
  auto container = std::make_shared<platform::View>(
      Rect(contentInset, contentInset, std::max(0.0, size.width - 2 * contentInset),
           std::max(0.0, size.height - 2 * contentInset)));
  contentView_->addSubview(container);
  // The gaps are taken off before the inset area is split. E.g. 316 points wide with 3 columns
  // gives (316 − 16 − 8) / 3 ≈ 97.3. On a tiny view the result can be negative, so the frames
  // clamp it to 0.
  const Size cell{(size.width - 2 * contentInset - static_cast<double>(columns - 1) * cellSpacing) / static_cast<double>(columns),
                  (size.height - 2 * contentInset - static_cast<double>(rows - 1) * cellSpacing) / static_cast<double>(rows)};
  for (long i = first; i < end; ++i) {
    const long k = i - first;
    auto gridCell = createGridCell(i, cell);
    // With y running up, row k / columns is placed down from the container's top edge, and column
    // k % columns from its left edge.
    const double top = (cell.height + cellSpacing) * static_cast<double>(k / columns);
    gridCell->setFrame(Rect((cell.width + cellSpacing) * static_cast<double>(k % columns),
                            container->bounds().height() - top - cell.height, std::max(0.0, cell.width),
                            std::max(0.0, cell.height)));
    container->addSubview(gridCell);
  }
}

std::shared_ptr<platform::View> ImagePreviewView::createGridCell(long index, Size cellSize) {
  auto cell = std::make_shared<PreviewGridCell>();
  cell->setWantsLayer(true);
  cell->layer()->backgroundColor = platform::Color::controlBackgroundColor();
  cell->layer()->cornerRadius = 4;
  cell->previewIndex = index;
  cell->setToolTip(fileName(items_[static_cast<std::size_t>(index)]));
  auto imageView = createImageView(index);
  // Centred, 4 points narrower and lower than the cell.
  imageView->setFrame(Rect(cellSpacing / 2, cellSpacing / 2, std::max(0.0, cellSize.width - cellSpacing),
                           std::max(0.0, cellSize.height - cellSpacing)));
  cell->addSubview(imageView);
  // The click recognizer sits on the cell, not its image view. gridCellClicked reads the index
  // back from the view the recognizer is attached to.
  auto weak = weakSelf();
  cell->addGestureRecognizer(
      std::make_shared<platform::ClickGestureRecognizer>([weak](platform::ClickGestureRecognizer& recognizer) {
        if (auto self = weak.lock()) self->gridCellClicked(recognizer);
      }));
  return cell;
}

void ImagePreviewView::placeOverlay() {
  const Rect area = bounds();
  controlsContainer_->setFrame(area);
  // The buttons form one row at the top: back at the left, the grid toggle at the right, and
  // forward 4 points left of the toggle.
  const double top = area.height() - contentInset - buttonSide;
  backButton_->setFrame(Rect(contentInset, top, buttonSide, buttonSide));
  const double toggleX = area.width() - contentInset - buttonSide;
  gridToggleButton_->setFrame(Rect(toggleX, top, buttonSide, buttonSide));
  forwardButton_->setFrame(Rect(toggleX - 4 - buttonSide, top, buttonSide, buttonSide));
}

// Walks the whole content tree, because grid pictures sit inside cells, which sit inside a
// container.
std::vector<NonExpandingImageView*> ImagePreviewView::imageViews() const {
  std::vector<NonExpandingImageView*> found;
  std::function<void(const platform::View&)> walk = [&](const platform::View& view) {
    for (const auto& subview : view.subviews()) {
      if (auto* imageView = dynamic_cast<NonExpandingImageView*>(subview.get())) found.push_back(imageView);
      walk(*subview);
    }
  };
  walk(*contentView_);
  return found;
}

// MARK: navigation

void ImagePreviewView::navigateBackward() {
  // In the grid, stepping moves by pages and leaves the selection alone. In single mode it moves
  // the selection by one.
  if (displayMode_ == ImagePreviewDisplayMode::grid) {
    if (gridPageIndex_ >= 1) {
      --gridPageIndex_;
      updateGridModeDisplay();
      requestVisibleThumbnails();
    }
  } else if (currentIndex_ >= 1) {
    setSelectedIndex(currentIndex_ - 1);
  }
  updateControlsVisibility();
}

void ImagePreviewView::navigateForward() {
  if (displayMode_ == ImagePreviewDisplayMode::grid) {
    // The last page index: e.g. 8 items on 6 cells gives (8 − 1) / 6 = 1.
    const long lastPage = (static_cast<long>(items_.size()) - 1) / static_cast<long>(activeGridLayout_.cellsPerPage());
    if (gridPageIndex_ < lastPage) {
      ++gridPageIndex_;
      updateGridModeDisplay();
      requestVisibleThumbnails();
    }
  } else if (currentIndex_ < static_cast<long>(items_.size()) - 1) {
    setSelectedIndex(currentIndex_ + 1);
  }
  updateControlsVisibility();
}

void ImagePreviewView::keyDown(const platform::Event& event) {
  if (event.keyCode == platform::keyCode::rightArrow) {
    navigateForward();
  } else if (event.keyCode == platform::keyCode::leftArrow) {
    navigateBackward();
  } else if ((event.keyCode == platform::keyCode::space || event.keyCode == platform::keyCode::returnKey ||
              event.keyCode == platform::keyCode::enter) &&
             displayMode_ == ImagePreviewDisplayMode::single) {
    // Space and Return open the picture shown as a click on it does.
    if (configuration_.clickToPreview) showPopover();
  } else {
    // Other keys, and Space or Return in the grid, go on up the responder chain.
    View::keyDown(event);
  }
}

void ImagePreviewView::toggleGridMode() {
  if (displayMode_ == ImagePreviewDisplayMode::grid) {
    // Leaving the grid shows the current item, which paging did not move.
    displayMode_ = ImagePreviewDisplayMode::single;
    updateSingleModeDisplay();
    updateControlsVisibility();
    requestVisibleThumbnails();
  } else {
    showOverviewLayout();
  }
}

void ImagePreviewView::gridCellClicked(platform::ClickGestureRecognizer& recognizer) {
  if (recognizer.view() == nullptr) return;
  const long index = previewIndex(recognizer.view());
  // The mode is set first, so a rebuild by updateCurrentIndex already draws single mode. The
  // explicit rebuild covers a click on the item already current, which updateCurrentIndex skips.
  displayMode_ = ImagePreviewDisplayMode::single;
  setSelectedIndex(index);
  updateSingleModeDisplay();
  updateControlsVisibility();
  requestVisibleThumbnails();
}

void ImagePreviewView::singleImageClicked(platform::ClickGestureRecognizer&) {
  if (configuration_.clickToPreview) showPopover();
}

void ImagePreviewView::updateControlsVisibility() {
  const long count = static_cast<long>(items_.size());
  const long perPage = static_cast<long>(activeGridLayout_.cellsPerPage());
  // Ceiling division: 7 items on 6 cells give 2 pages, and 0 items give 0 pages.
  const long pages = (count + perPage - 1) / perPage;
  const bool grid = displayMode_ == ImagePreviewDisplayMode::grid;
  backButton_->setEnabled(grid ? gridPageIndex_ >= 1 : currentIndex_ >= 1);
  forwardButton_->setEnabled(grid ? gridPageIndex_ < pages - 1 : currentIndex_ < count - 1);
  // Step buttons show only when there is somewhere to step, and the toggle only with two or more
  // items. The toggle is tinted while the grid is on.
  const bool stepping = grid ? pages > 1 : count > 1;
  backButton_->setHidden(!stepping);
  forwardButton_->setHidden(!stepping);
  gridToggleButton_->setHidden(count <= 1);
  gridToggleButton_->setContentTintColor(grid ? std::optional(platform::Color::controlAccentColor()) : std::nullopt);
}

void ImagePreviewView::mouseEntered(const platform::Event&) {
  // Once the fade reaches 0, ControlsOverlayView takes no clicks, because it does so only above an
  // alpha of 0.01.
  platform::ViewAnimation::fadeAlpha(*controlsContainer_, 1, hoverFadeSeconds);
}

void ImagePreviewView::mouseExited(const platform::Event&) {
  platform::ViewAnimation::fadeAlpha(*controlsContainer_, 0, hoverFadeSeconds);
}

// MARK: thumbnails

platform::Size ImagePreviewView::thumbnailSize() const {
  // The size is in pixels, not points: the main screen's scale, or 2 when the view has no window
  // or the scale is unknown. E.g. a 300×200 single view at scale 2 asks for 600×400.
  const double scale = window() != nullptr ? platform::Screen::mainBackingScaleFactor().value_or(2.0) : 2.0;
  const Size size = bounds().size;
  if (displayMode_ == ImagePreviewDisplayMode::single) return {size.width * scale, size.height * scale};
  // A cell's share ignores the spacing, so every grid cell asks for the same size, a little more
  // than it shows.
  return {(size.width - 2 * contentInset) / static_cast<double>(activeGridLayout_.columns) * scale,
          (size.height - 2 * contentInset) / static_cast<double>(activeGridLayout_.rows) * scale};
}

void ImagePreviewView::requestVisibleThumbnails() {
  debugLog("requestVisibleThumbnails called, items.count=" + std::to_string(items_.size()) +
           ", displayMode=" + modeName(displayMode_));
  const Size size = bounds().size;
  // Before the first layout the bounds are zero; layout() calls again once the size is known.
  if (size.width <= 0 || size.height <= 0) {
    debugLog("deferring thumbnail request - bounds are zero");
    return;
  }
  const Size target = thumbnailSize();
  // A view smaller than its insets has no room for a picture; a non-positive size must not reach
  // the decoders (they would make the full picture).
  if (target.width <= 0 || target.height <= 0) return;
  debugLog("thumbnailSize=" + std::to_string(target.width) + "x" + std::to_string(target.height));
  if (displayMode_ == ImagePreviewDisplayMode::single) {
    if (currentIndex_ < static_cast<long>(items_.size())) {
      debugLog("requesting thumbnail for single mode, index=" + std::to_string(currentIndex_));
      requestThumbnail(currentIndex_, target);
    }
    return;
  }
  const long perPage = static_cast<long>(activeGridLayout_.cellsPerPage());
  const long first = gridPageIndex_ * perPage;
  const long end = std::min(static_cast<long>(items_.size()), first + perPage);
  // The visible page is asked for in full, then the following page, limited by askAhead.
  for (long i = first; i < end; ++i) askGenerator(i, target);
  askAhead(end, std::min(static_cast<long>(items_.size()), end + perPage), target);
}

void ImagePreviewView::askAhead(long first, long end, platform::Size size) {
  const auto places = static_cast<std::size_t>(std::max<std::int64_t>(configuration_.maxConcurrentThumbnails, 0));
  // Ahead requests stop once pathsInFlight_ reaches maxConcurrentThumbnails. Items that already
  // have a picture, or whose load failed, are skipped.
  for (long i = first; i < end && pathsInFlight_.size() < places; ++i) {
    const ImagePreviewItem& item = items_[static_cast<std::size_t>(i)];
    if (!item.thumbnail && !item.loadFailed) askGenerator(i, size);
  }
}

void ImagePreviewView::requestThumbnail(long index, std::optional<platform::Size> size) {
  if (index < 0 || index >= static_cast<long>(items_.size())) return;
  // With no size given, the size depends on the current mode and bounds.
  const Size target = size.value_or(thumbnailSize());
  if (target.width <= 0 || target.height <= 0) return;  // no room yet; a layout pass asks again
  askGenerator(index, target);
}

void ImagePreviewView::askGenerator(long index, platform::Size size) {
  const ImagePreviewItem& item = items_[static_cast<std::size_t>(index)];
  // A picture being made already is not made twice; a cached one is answered at once anyway.
  if (pathsInFlight_.contains(item.path)) return;
  const bool cached = thumbnailGenerator_->getCachedThumbnail(item.path) != nullptr;
  if (!cached) {
    if (heldPicture(index)) return;  // the cell shows the item's own picture already
    pathsInFlight_.insert(item.path);
  }
  // A cached path is asked for without being marked as in flight, so the generator answers it from
  // its cache.
  thumbnailGenerator_->requestThumbnail(item, index, size);
}

platform::ImagePtr ImagePreviewView::heldPicture(long index) {
  const ImagePreviewItem& item = items_[static_cast<std::size_t>(index)];
  if (auto cached = thumbnailGenerator_->getCachedThumbnail(item.path)) return cached;
  // The cache holds one page; the grid's cells all ask the same size, so a cell shows the picture
  // its item was given (one made ahead of paging, say) even when the cache has let it go.
  return displayMode_ == ImagePreviewDisplayMode::grid ? item.thumbnail : nullptr;
}

void ImagePreviewView::thumbnailGenerator(ThumbnailGenerator&, const ThumbnailResult& result) {
  std::weak_ptr<ImagePreviewView> weak = weakSelf();
  platform::MainQueue::async([weak, result] {
    auto self = weak.lock();
    // Applied on the main queue. An index now out of range, e.g. after the paths were replaced by
    // a shorter list, is dropped.
    if (!self || result.index < 0 || result.index >= static_cast<long>(self->items_.size())) return;
    ImagePreviewItem& item = self->items_[static_cast<std::size_t>(result.index)];
    // The in-flight mark is cleared only while the path still matches; setFilePaths has already
    // emptied the set for replaced paths.
    if (item.path == result.path) self->pathsInFlight_.erase(result.path);
    if (item.path != result.path) {
      debugLog("ignoring stale thumbnail result for index " + std::to_string(result.index) + " (path mismatch)");
      return;
    }
    item.thumbnail = result.image;
    item.isLoading = false;
    // A failed load is remembered, so askAhead does not ask for it again, and the document symbol
    // is shown instead.
    item.loadFailed = !result.success;
    platform::ImagePtr picture = result.image ? result.image : symbolOrEmpty("doc", "Document");
    self->updateImageView(result.index, picture);
  });
}

void ImagePreviewView::updateImageView(long index, const platform::ImagePtr& picture) {
  for (NonExpandingImageView* imageView : imageViews()) {
    // Stops at the first match, since at most one image view shows a given index in either mode.
    if (imageView->previewIndex != index) continue;
    imageView->setImage(picture);
    // A new image can change the drawn picture's size, so the cards are fitted to it again.
    if (displayMode_ == ImagePreviewDisplayMode::single && index == currentIndex_) updateStackIndicatorLayout(stackStep);
    return;
  }
}

// MARK: popover

void ImagePreviewView::showPopover() {
  if (currentIndex_ >= static_cast<long>(items_.size())) return;
  // The popover gets a copy of the items, with whatever pictures they hold now, and the same
  // thumbnail service as this view.
  previewPopover_ = ImagePreviewPopover::make(items_, currentIndex_, configuration_, thumbnailGenerator_->service());
  auto weak = weakSelf();
  // Stepping in the popover moves this view's selection the same way setSelectedIndex does.
  previewPopover_->onNavigate = [weak](long index) {
    auto self = weak.lock();
    if (!self || index < 0 || index >= static_cast<long>(self->items_.size())) return;
    if (self->selectionVariable_) {
      self->selectionVariable_->setValue(index);
    } else {
      self->updateCurrentIndex(index);
    }
  };
  previewPopover_->onDismiss = [weak] {
    // The popover is released once it has closed. onDismiss runs on a later main-queue turn, so
    // this does not happen inside the popover's own callback.
    if (auto self = weak.lock()) self->previewPopover_.reset();
  };
  // Anchored to the whole view, preferring its maxY edge.
  previewPopover_->show(bounds(), *this, platform::RectEdge::maxY);
}

// MARK: layout and binding

void ImagePreviewView::layout() {
  View::layout();
  // Rebuilding adds subviews, which asks for another pass: rebuild only when the size changed.
  if (bounds().size == builtForSize_) return;
  debugLog("layout() called, bounds=" + std::to_string(bounds().width()) + "x" + std::to_string(bounds().height()));
  // The display is rebuilt first, so the overlay, the buttons and the thumbnail requests all use
  // the new bounds.
  rebuildDisplay();
  updateControlsVisibility();
  requestVisibleThumbnails();
}

void ImagePreviewView::bindPaths(AnyReadWriteVariable<std::vector<std::string>> variable) {
  debugLog("ImagePreviewView.bindPaths called");
  pathsVariable_ = variable;
  auto weak = weakSelf();
  // The listener holds the view weakly, and each new list of paths replaces all items.
  pathsVariable_->addHotListener([weak](const std::vector<std::string>& paths) {
    auto self = weak.lock();
    if (!self) return;
    debugLog("paths hotListener triggered with " + std::to_string(paths.size()) + " paths");
    self->setFilePaths(paths);
  });
}

void ImagePreviewView::bindSelection(AnyReadWriteVariable<long> variable) {
  selectionVariable_ = variable;
  auto weak = weakSelf();
  // Each change of the bound index moves the current item; updateCurrentIndex ignores values out
  // of range.
  selectionVariable_->addHotListener([weak](const long& index) {
    if (auto self = weak.lock()) self->updateCurrentIndex(index);
  });
}

}  // namespace pellora::views
