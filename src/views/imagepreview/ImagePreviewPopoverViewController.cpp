/*
 * Shows one previewed file large inside the popover, with back, forward and close buttons.
 * loadView builds a root view that catches Escape, an image view that closes when clicked, and the
 * buttons. viewDidLoad starts a private generator and shows the current item. The image view shows
 * the item's held picture, or a placeholder, until the larger picture arrives on the main queue.
 * Stepping changes currentIndex_, reports it through onNavigate, and requests the new picture.
 * Escape, the close button and a click on the picture all end in onClose.
 */
#include "views/imagepreview/ImagePreviewPopoverViewController.h"

#include "platform/core/MainQueue.h"
#include "platform/ui/ClickGestureRecognizer.h"
#include "platform/ui/Event.h"
#include "platform/ui/SymbolImages.h"

namespace pellora::views {
namespace {

using platform::Rect;

// Side of each square button, in points.
constexpr double buttonSide = 24;

// The popover's root view: hands the keys to its controller, which closes on Escape.
class KeyForwardingView : public platform::View {
 public:
  KeyForwardingView(const Rect& frame, std::function<bool(const platform::Event&)> handler)
      : View(frame), handler_(std::move(handler)) {}
  bool acceptsFirstResponder() const override { return true; }
  // Keys the handler does not take, i.e. all but Escape, go on up the responder chain.
  void keyDown(const platform::Event& event) override {
    if (!handler_(event)) View::keyDown(event);
  }

 private:
  std::function<bool(const platform::Event&)> handler_;
};

}  // namespace

// currentIndex is not checked here; updateDisplay shows nothing for an index outside items.
ImagePreviewPopoverViewController::ImagePreviewPopoverViewController(std::vector<ImagePreviewItem> items,
                                                                     long currentIndex,
                                                                     const ImagePreviewConfiguration& configuration,
                                                                     std::shared_ptr<platform::ThumbnailService> service)
    : items_(std::move(items)), currentIndex_(currentIndex), configuration_(configuration), service_(std::move(service)) {}

platform::Size ImagePreviewPopoverViewController::contentSize() const {
  // The picture area is exactly maxPopoverWidth by maxPopoverHeight. loadView subtracts the same
  // insets again to frame the image view.
  return {configuration_.maxPopoverWidth + imageInsets.left + imageInsets.right,
          configuration_.maxPopoverHeight + imageInsets.top + imageInsets.bottom};
}

std::shared_ptr<platform::Button> ImagePreviewPopoverViewController::makeButton(
    const std::string& symbol, const std::string& description, void (ImagePreviewPopoverViewController::*action)()) {
  auto button = std::make_shared<platform::Button>(Rect(0, 0, buttonSide, buttonSide));
  button->setBezelStyle(platform::BezelStyle::circular);
  button->setBordered(true);
  button->setImagePosition(platform::ImagePosition::imageOnly);
  button->setImage(platform::systemSymbolImage(symbol, description));
  button->setAccessibilityLabel(description);
  // The button lives inside the controller's view, so it may call the controller directly.
  button->setAction([this, action](platform::Control&) { (this->*action)(); });
  return button;
}

void ImagePreviewPopoverViewController::loadView() {
  const platform::Size size = contentSize();
  // The handler claims Escape only, passing it to keyDown, which calls onClose. For any other key
  // it returns false, so KeyForwardingView passes the key on.
  auto root = std::make_shared<KeyForwardingView>(Rect(0, 0, size.width, size.height), [this](const platform::Event& event) {
    if (event.keyCode != platform::keyCode::escape) return false;
    keyDown(event);
    return true;
  });
  root->setWantsLayer(true);

  imageView_ = std::make_shared<platform::ImageView>();
  imageView_->setImageScaling(platform::ImageScaling::proportionallyUpOrDown);
  // With y running up, the image sits above the bottom inset, and the top inset leaves room for
  // the row of buttons.
  imageView_->setFrame(Rect(imageInsets.left, imageInsets.bottom, size.width - imageInsets.left - imageInsets.right,
                            size.height - imageInsets.top - imageInsets.bottom));
  imageView_->addGestureRecognizer(
      std::make_shared<platform::ClickGestureRecognizer>([this](platform::ClickGestureRecognizer&) { imageClicked(); }));
  root->addSubview(imageView_);

  // The buttons sit 8 points below the top edge: close at the right, back at the left, and forward
  // 4 points to the right of back.
  const double top = size.height - 8 - buttonSide;
  closeButton_ = makeButton("xmark", "Close", &ImagePreviewPopoverViewController::closeClicked);
  closeButton_->setFrame(Rect(size.width - 8 - buttonSide, top, buttonSide, buttonSide));
  backButton_ = makeButton("chevron.left", "Previous", &ImagePreviewPopoverViewController::navigateBack);
  backButton_->setFrame(Rect(8, top, buttonSide, buttonSide));
  forwardButton_ = makeButton("chevron.right", "Next", &ImagePreviewPopoverViewController::navigateForward);
  forwardButton_->setFrame(Rect(8 + buttonSide + 4, top, buttonSide, buttonSide));
  root->addSubview(closeButton_);
  root->addSubview(backButton_);
  root->addSubview(forwardButton_);
  setView(root);
}

void ImagePreviewPopoverViewController::viewDidLoad() {
  // Runs one request at a time with a cache of one picture, enough for the single file on show.
  // The delegate needs shared_from_this, so it is set here rather than in the constructor.
  thumbnailGenerator_ = ThumbnailGenerator::create(1, 1, service_);
  thumbnailGenerator_->setDelegate(std::static_pointer_cast<ThumbnailGeneratorDelegate>(shared_from_this()));
  updateDisplay();
  updateNavigationButtons();
}

void ImagePreviewPopoverViewController::updateDisplay() {
  // An index outside items leaves the image view as it is and asks for nothing.
  if (currentIndex_ < 0 || currentIndex_ >= static_cast<long>(items_.size())) return;
  const ImagePreviewItem& item = items_[static_cast<std::size_t>(currentIndex_)];
  // Until the larger picture arrives, the item's held picture, or a placeholder symbol, is shown.
  // The request asks for the configured popover width and height as they are.
  imageView_->setImage(item.thumbnail ? item.thumbnail : platform::systemSymbolImage("photo", "Loading"));
  thumbnailGenerator_->requestThumbnail(item, currentIndex_,
                                        {configuration_.maxPopoverWidth, configuration_.maxPopoverHeight});
}

void ImagePreviewPopoverViewController::updateNavigationButtons() {
  const long count = static_cast<long>(items_.size());
  // Stepping is offered only with two or more files. Each button is disabled at its end of the
  // list.
  backButton_->setHidden(count < 2);
  forwardButton_->setHidden(count < 2);
  backButton_->setEnabled(currentIndex_ >= 1);
  forwardButton_->setEnabled(currentIndex_ < count - 1);
}

void ImagePreviewPopoverViewController::navigateBack() {
  // Stepping is ignored at the first file. The owner hears the new index before the display is
  // redrawn for it.
  if (currentIndex_ < 1) return;
  --currentIndex_;
  if (onNavigate) onNavigate(currentIndex_);
  updateDisplay();
  updateNavigationButtons();
}

void ImagePreviewPopoverViewController::navigateForward() {
  // Stepping is ignored at the last file, and also for an empty list, where size − 1 is −1.
  if (currentIndex_ >= static_cast<long>(items_.size()) - 1) return;
  ++currentIndex_;
  if (onNavigate) onNavigate(currentIndex_);
  updateDisplay();
  updateNavigationButtons();
}

void ImagePreviewPopoverViewController::keyDown(const platform::Event& event) {
  if (event.keyCode == platform::keyCode::escape && onClose) onClose();
}

void ImagePreviewPopoverViewController::closeClicked() {
  if (onClose) onClose();
}

void ImagePreviewPopoverViewController::imageClicked() {
  if (onClose) onClose();
}

void ImagePreviewPopoverViewController::thumbnailGenerator(ThumbnailGenerator&, const ThumbnailResult& result) {
  // The controller is captured weakly, so a result arriving after the popover is gone is dropped.
  std::weak_ptr<ImagePreviewPopoverViewController> weak = shared_from_this();
  platform::MainQueue::async([weak, result] {
    auto self = weak.lock();
    // The result is applied only if it is for the file shown now, matched by index and path. A
    // late result for a file already stepped away from is dropped.
    if (!self || result.index != self->currentIndex_ || result.index < 0 ||
        result.index >= static_cast<long>(self->items_.size()) ||
        self->items_[static_cast<std::size_t>(result.index)].path != result.path) {
      return;
    }
    // A failed load, or a result without an image, shows a document symbol instead.
    self->imageView_->setImage(result.success && result.image ? result.image
                                                              : platform::systemSymbolImage("doc", "Document"));
  });
}

}  // namespace pellora::views
