// The image preview: layouts chosen by the number of files, paging by keys and buttons, the cards
// behind the single picture, hover controls, a selection changed while pictures are made, the
// popover's placement, stepping and dismissal, and the directive bound to a variable of paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include "PreviewTesting.h"
#include "platform/core/MainQueue.h"
#include "platform/qt/ControlPeer.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "toolkit/variables/StraightReadWriteVariable.h"
#include "views/imagepreview/ImagePreviewDirective.h"
#include "views/imagepreview/ImagePreviewPopover.h"
#include "views/imagepreview/ImagePreviewView.h"
#include "views/imagepreview/PreviewGridCell.h"

using namespace pellora;
using namespace pellora::views;
using pellora::testing::clickAt;
using pellora::testing::keyEvent;
using pellora::testing::isWide;
using pellora::testing::waitFor;
using platform::Rect;

namespace {

// Waits until a block queued on the main queue now has run, `turns` times over: whatever was
// queued before (and, with 2, whatever that queued in turn) has run too.
void mainQueueTurns(int turns) {
  for (int turn = 0; turn < turns; ++turn) {
    auto ran = std::make_shared<bool>(false);
    platform::MainQueue::async([ran] { *ran = true; });
    ASSERT_TRUE(waitFor([&] { return *ran; }));
  }
}

const ImagePreviewConfiguration automatic{ImagePreviewLayoutPolicy::automaticSelectionCount, 3, 2, 8, true, 600, 400};

class ImagePreviewViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "pellora-preview-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::vector<std::string> files(const std::string& stem, int count, const std::string& extension = "jpg") {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
      const auto path = folder_ / (stem + std::to_string(i) + "." + extension);
      std::ofstream(path) << "x";
      paths.push_back(path.string());
    }
    return paths;
  }

  // A preview in a window of its own, sized as in the sidebar.
  std::shared_ptr<ImagePreviewView> placed(const ImagePreviewConfiguration& configuration = automatic) {
    view_ = ImagePreviewView::make(configuration, service_);
    window_ = std::make_unique<platform::Window>(platform::Size{400, 200});
    view_->setFrame(Rect(0, 0, 400, 200));
    window_->contentView()->addSubview(view_);
    window_->contentView()->layoutSubtreeIfNeeded();
    return view_;
  }

  bool allPicturesShown() {
    for (auto* imageView : view_->imageViews()) {
      if (!view_->items()[static_cast<std::size_t>(imageView->previewIndex)].thumbnail) return false;
    }
    return true;
  }

  std::vector<PreviewGridCell*> cells() const {
    std::vector<PreviewGridCell*> found;
    for (auto* imageView : view_->imageViews()) {
      if (auto* cell = dynamic_cast<PreviewGridCell*>(imageView->superview())) found.push_back(cell);
    }
    return found;
  }

  std::filesystem::path folder_;
  std::shared_ptr<pellora::testing::ShapedService> service_ = std::make_shared<pellora::testing::ShapedService>();
  std::unique_ptr<platform::Window> window_;
  std::shared_ptr<ImagePreviewView> view_;
};

TEST_F(ImagePreviewViewTest, TheNumberOfFilesChoosesTheLayoutAndTheButtons) {
  struct Case {
    int count;
    ImagePreviewDisplayMode mode;
    std::int64_t columns, rows;
    std::size_t pictures;
    bool steppingShown, toggleShown;
  };
  const std::vector<Case> cases = {
      {0, ImagePreviewDisplayMode::single, 3, 2, 0, false, false},
      {1, ImagePreviewDisplayMode::single, 3, 2, 1, false, false},
      {2, ImagePreviewDisplayMode::grid, 2, 1, 2, false, true},
      {3, ImagePreviewDisplayMode::grid, 3, 1, 3, false, true},
      {4, ImagePreviewDisplayMode::grid, 2, 2, 4, false, true},
      {7, ImagePreviewDisplayMode::grid, 3, 2, 6, true, true},
  };
  auto view = placed();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    view->setFilePaths(files("picture" + std::to_string(c.count) + "-", c.count));
    EXPECT_EQ(view->displayMode(), c.mode);
    EXPECT_EQ(view->activeGridLayout(), (ImagePreviewGridLayout{c.columns, c.rows}));
    EXPECT_EQ(view->imageViews().size(), c.pictures);
    EXPECT_EQ(view->stackIndicatorViews().size(), 0u);
    EXPECT_EQ(view->backButton().isHidden(), !c.steppingShown);
    EXPECT_EQ(view->forwardButton().isHidden(), !c.steppingShown);
    EXPECT_EQ(view->gridToggleButton().isHidden(), !c.toggleShown);
    EXPECT_TRUE(waitFor([&] { return allPicturesShown(); }));
  }
  // Three in a row fill the width less the insets and gaps, in order left to right.
  view->setFilePaths(files("row", 3));
  const auto row = cells();
  ASSERT_EQ(row.size(), 3u);
  EXPECT_DOUBLE_EQ(row[0]->frame().width(), (400 - 16 - 8) / 3.0);
  EXPECT_DOUBLE_EQ(row[0]->frame().height(), 200 - 16);
  EXPECT_LT(row[0]->frame().minX(), row[1]->frame().minX());
  EXPECT_NEAR(row[1]->frame().minX() - row[0]->frame().maxX(), 4, 1e-9);
}

TEST_F(ImagePreviewViewTest, SevenFilesPageByArrowKeysAndButtons) {
  auto view = placed();
  view->setFilePaths(files("picture", 7));
  ASSERT_EQ(view->gridPageIndex(), 0);
  EXPECT_FALSE(view->backButton().isEnabled());
  EXPECT_TRUE(view->forwardButton().isEnabled());

  view->keyDown(keyEvent(platform::keyCode::rightArrow));
  EXPECT_EQ(view->gridPageIndex(), 1);
  const auto lastPage = cells();
  ASSERT_EQ(lastPage.size(), 1u);
  EXPECT_EQ(lastPage[0]->previewIndex, 6);
  // Top left of the page: the container's top row in unflipped coordinates.
  EXPECT_DOUBLE_EQ(lastPage[0]->frame().minX(), 0);
  EXPECT_DOUBLE_EQ(lastPage[0]->frame().maxY(), 200 - 16);
  EXPECT_TRUE(view->backButton().isEnabled());
  EXPECT_FALSE(view->forwardButton().isEnabled());

  view->keyDown(keyEvent(platform::keyCode::rightArrow));  // past the last page: nothing
  EXPECT_EQ(view->gridPageIndex(), 1);
  view->keyDown(keyEvent(platform::keyCode::leftArrow));
  EXPECT_EQ(view->gridPageIndex(), 0);
  EXPECT_EQ(cells().size(), 6u);

  view->forwardButton().performClick();
  EXPECT_EQ(view->gridPageIndex(), 1);
  view->backButton().performClick();
  EXPECT_EQ(view->gridPageIndex(), 0);
  EXPECT_TRUE(waitFor([&] { return allPicturesShown(); }));

  // A click on a cell opens that file alone; the arrows then step file by file.
  auto* cell = cells()[4];
  const Rect inWindow = cell->convertRectToView(cell->bounds(), nullptr);
  clickAt(*window_->contentView(), {inWindow.midX(), inWindow.midY()});
  EXPECT_EQ(view->displayMode(), ImagePreviewDisplayMode::single);
  EXPECT_EQ(view->currentIndex(), 4);
  view->keyDown(keyEvent(platform::keyCode::rightArrow));
  EXPECT_EQ(view->currentIndex(), 5);
  view->keyDown(keyEvent(platform::keyCode::leftArrow));
  view->keyDown(keyEvent(platform::keyCode::leftArrow));
  EXPECT_EQ(view->currentIndex(), 3);
  // The toggle goes back to the grid on the page of the current file.
  view->toggleGridMode();
  EXPECT_EQ(view->displayMode(), ImagePreviewDisplayMode::grid);
  EXPECT_EQ(view->gridPageIndex(), 0);
  EXPECT_TRUE(view->gridToggleButton().contentTintColor().has_value());
}

TEST_F(ImagePreviewViewTest, AFileCountThatFillsItsLastPageExactlyEndsThere) {
  // 3 × 2 a page: six files are one page, twelve are two, and forward stops on the full last page.
  struct Case {
    int count;
    long pages;
  };
  auto view = placed();
  for (const Case c : {Case{6, 1}, Case{12, 2}, Case{18, 3}}) {
    SCOPED_TRACE(c.count);
    view->setFilePaths(files("page" + std::to_string(c.count) + "-", c.count));
    EXPECT_EQ(view->forwardButton().isHidden(), c.pages == 1);
    for (long page = 1; page < c.pages + 1; ++page) view->navigateForward();
    EXPECT_EQ(view->gridPageIndex(), c.pages - 1) << "no empty page after the last full one";
    EXPECT_EQ(view->imageViews().size(), 6u);
    EXPECT_FALSE(view->forwardButton().isEnabled());
    EXPECT_EQ(view->backButton().isEnabled(), c.pages > 1);
  }
}

TEST_F(ImagePreviewViewTest, TheSinglePictureHasCardsBehindItAndStartsOnTheFirstPreviewableFile) {
  auto view = placed(ImagePreviewView::fallbackConfiguration());
  auto paths = files("notes", 1, "txt");
  for (const auto& path : files("wide", 4, "JPG")) paths.push_back(path);
  view->setFilePaths(paths);
  EXPECT_EQ(view->displayMode(), ImagePreviewDisplayMode::single);  // the manual policy starts single
  EXPECT_EQ(view->currentIndex(), 1);                                 // extensions match in any case
  ASSERT_TRUE(waitFor([&] { return isWide(view->singleImageView()->image()); }));
  const auto& cards = view->stackIndicatorViews();
  ASSERT_EQ(cards.size(), 2u);
  // The cards have the picture's shown size and lie 8 and 4 points right of and below it.
  const Rect picture = view->singleImageView()->frame();
  const Rect shown = ImagePreviewView::displayedImageRect(*view->singleImageView());
  for (std::size_t k = 0; k < 2; ++k) {
    const double offset = k == 0 ? 8 : 4;
    EXPECT_DOUBLE_EQ(cards[k]->frame().width(), shown.width());
    EXPECT_DOUBLE_EQ(cards[k]->frame().midX(), picture.midX() + offset);
    EXPECT_DOUBLE_EQ(cards[k]->frame().midY(), picture.midY() - offset);
  }
  // The lower card was made first and lies lowest, both beneath the picture.
  const auto& subviews = view->contentView().subviews();
  EXPECT_EQ(subviews.back().get(), view->singleImageView());
  EXPECT_EQ(subviews.front(), cards[0]);

  view->toggleGridMode();
  EXPECT_EQ(view->activeGridLayout(), (ImagePreviewGridLayout{3, 2}));
  view->setFilePaths(files("pair", 2));
  EXPECT_EQ(view->stackIndicatorViews().size(), 1u);
}

TEST_F(ImagePreviewViewTest, ASelectionChangedWhilePicturesAreMadeShowsOnlyTheNewestFiles) {
  service_ = std::make_shared<pellora::testing::ShapedService>(/*closed=*/true);
  auto view = placed();
  view->setFilePaths(files("wide", 7));
  service_->waitUntilEntered(1);
  const auto newest = files("tall", 3);
  view->setFilePaths(newest);
  // The first selection's held answers come only now, after the change.
  service_->open();
  ASSERT_TRUE(waitFor([&] { return allPicturesShown(); }));
  // Every answer has left the generator's queue; its hop to the main queue and the view's own hop
  // come before two markers queued after it. Then look: nothing of the first selection is shown.
  ASSERT_TRUE(waitFor([&] { return view->thumbnailGenerator().operationQueue().operationCount() == 0; }));
  mainQueueTurns(2);
  ASSERT_EQ(view->items().size(), 3u);
  for (auto* imageView : view->imageViews()) {
    EXPECT_EQ(view->items()[static_cast<std::size_t>(imageView->previewIndex)].path, newest[static_cast<std::size_t>(imageView->previewIndex)]);
    EXPECT_FALSE(isWide(imageView->image()));
  }
  // A result for a file no longer at its place is dropped; the item keeps waiting for its own.
  ThumbnailResult stale{0, files("old", 1)[0], nullptr, "id", true};
  view->thumbnailGenerator(view->thumbnailGenerator(), stale);
  mainQueueTurns(1);
  EXPECT_TRUE(view->items()[0].thumbnail != nullptr);
  EXPECT_FALSE(view->items()[0].loadFailed);
}

TEST_F(ImagePreviewViewTest, TheNextPageIsMadeOnFreePlacesAndShownAtOnceWhenPagedTo) {
  // Asked at once: the visible page, then as much of the next as the queue has free places for.
  struct Case {
    int count;
    std::int64_t concurrent;
    std::size_t asked;
  };
  for (const Case c : {Case{6, 8, 6}, Case{7, 8, 7}, Case{13, 8, 8}, Case{7, 6, 6}}) {
    SCOPED_TRACE(c.count);
    service_ = std::make_shared<pellora::testing::ShapedService>(/*closed=*/true);
    ImagePreviewConfiguration configuration = automatic;
    configuration.maxConcurrentThumbnails = c.concurrent;
    auto view = placed(configuration);
    view->setFilePaths(files("ahead" + std::to_string(c.count) + "-", c.count));
    EXPECT_EQ(view->thumbnailGenerator().pendingRequestCount(), c.asked);
    service_->open();
  }

  // Seven pictures, one more than the cache holds: both pages show every picture the moment they
  // are paged to, and none is made twice.
  service_ = std::make_shared<pellora::testing::ShapedService>();
  auto view = placed();
  view->setFilePaths(files("wide", 7));
  ASSERT_TRUE(waitFor([&] { return view->items()[6].thumbnail != nullptr && allPicturesShown(); }));
  ASSERT_TRUE(waitFor([&] { return view->thumbnailGenerator().operationQueue().operationCount() == 0; }));
  mainQueueTurns(2);
  EXPECT_EQ(view->thumbnailGenerator().cachedPaths().size(), 6u);
  const auto showsItsOwn = [&] {
    for (auto* imageView : view->imageViews()) {
      if (imageView->image() != view->items()[static_cast<std::size_t>(imageView->previewIndex)].thumbnail) return false;
    }
    return true;
  };
  view->navigateForward();
  EXPECT_TRUE(showsItsOwn());
  view->navigateBackward();
  EXPECT_TRUE(showsItsOwn());
  mainQueueTurns(2);
  EXPECT_EQ(service_->entered(), 7);
  EXPECT_EQ(view->thumbnailGenerator().pendingRequestCount(), 0u);
}

TEST_F(ImagePreviewViewTest, HoverControlsFadeInAndOutAndLetClicksThroughWhileHidden) {
  auto view = placed();
  view->setFilePaths(files("picture", 7));
  auto& overlay = view->controlsContainer();
  EXPECT_EQ(overlay.alphaValue(), 0);
  // Faded out, the overlay takes no click; the back button's place reaches the pictures.
  EXPECT_EQ(overlay.hitTest({20, 180}), nullptr);

  view->mouseEntered({});
  platform::ViewAnimation::advance(0.1);
  EXPECT_GT(overlay.alphaValue(), 0.2);
  EXPECT_LT(overlay.alphaValue(), 0.8);
  platform::ViewAnimation::advance(0.2);
  EXPECT_DOUBLE_EQ(overlay.alphaValue(), 1);
  EXPECT_EQ(overlay.hitTest({view->forwardButton().frame().midX(), view->forwardButton().frame().midY()}),
            &view->forwardButton());
  EXPECT_EQ(overlay.hitTest({200, 100}), nullptr);  // its empty middle belongs to the pictures

  view->mouseExited({});
  platform::ViewAnimation::advance(0.3);
  EXPECT_DOUBLE_EQ(overlay.alphaValue(), 0);
}

// The preview in a window on screen, as the user's pointer and keys reach it.
class ImagePreviewOnScreen : public ImagePreviewViewTest {
 protected:
  std::shared_ptr<ImagePreviewView> shown(int count) {
    auto view = placed();
    paths_ = files("picture", count);
    view->setFilePaths(paths_);
    window_->makeKeyAndOrderFront();
    EXPECT_TRUE(QTest::qWaitForWindowActive(host()));
    EXPECT_TRUE(waitFor([&] { return allPicturesShown(); }));
    // The pointer is over the preview: the hover buttons are fully shown above the pictures.
    view->mouseEntered({});
    platform::ViewAnimation::advance(1);
    return view;
  }
  QWidget* host() const { return platform::WindowHost::of(*window_); }
  // A point of the window (y up) in the host widget's coordinates, and the widget Qt finds there.
  QPoint onHost(platform::Point point) const { return QPoint(static_cast<int>(point.x), static_cast<int>(200 - point.y)); }
  QPoint centreOf(const platform::View& view) const {
    return onHost(view.convertPointToView({view.bounds().midX(), view.bounds().midY()}, nullptr));
  }
  QWidget* widgetAt(QPoint point) const { return host()->childAt(point) ? host()->childAt(point) : host(); }
  // The tooltip the pointer resting there shows, or nothing.
  QString toolTipAt(QPoint point) {
    QToolTip::hideText();
    QWidget* under = widgetAt(point);
    QHelpEvent event(QEvent::ToolTip, under->mapFrom(host(), point), host()->mapToGlobal(point));
    QApplication::sendEvent(under, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  }
  void click(QPoint point) {
    QWidget* under = widgetAt(point);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(host(), point));
  }
  std::string nameOf(long index) const {
    return std::filesystem::path(paths_[static_cast<std::size_t>(index)]).filename().string();
  }

  std::vector<std::string> paths_;
};

TEST_F(ImagePreviewOnScreen, PicturesAndGridCellsShowTheirFileNamesUnderTheHoverButtons) {
  auto view = shown(7);
  ASSERT_EQ(view->displayMode(), ImagePreviewDisplayMode::grid);
  for (auto* cell : cells()) {
    const QPoint centre = centreOf(*cell);
    EXPECT_EQ(toolTipAt(centre).toStdString(), nameOf(cell->previewIndex));
  }
  // The cell's edge, beside its picture, names the file too.
  const auto* first = cells().front();
  EXPECT_EQ(toolTipAt(onHost(first->convertPointToView({1, 1}, nullptr))).toStdString(), nameOf(first->previewIndex));
  // The hover buttons are shown above the cells: the names come through the overlay's empty part.
  ASSERT_DOUBLE_EQ(view->controlsContainer().alphaValue(), 1);

  view->toggleGridMode();
  ASSERT_NE(view->singleImageView(), nullptr);
  EXPECT_EQ(toolTipAt(centreOf(*view->singleImageView())).toStdString(), nameOf(view->currentIndex()));
}

TEST_F(ImagePreviewOnScreen, AClickBesideThePicturesOrOnTheButtonsGivesThePreviewTheKeys) {
  auto view = shown(7);
  // A click in the margin beside the grid: the arrow keys then page.
  window_->makeFirstResponder(nullptr);
  click(onHost({3, 100}));
  EXPECT_EQ(window_->firstResponder(), view.get());
  QTest::keyClick(host(), Qt::Key_Right);
  EXPECT_EQ(view->gridPageIndex(), 1);

  // The back and forward buttons leave the keyboard with the preview.
  window_->makeFirstResponder(nullptr);
  auto* back = platform::ControlPeer::of(view->backButton())->controlWidget();
  QTest::mouseClick(back, Qt::LeftButton);
  EXPECT_EQ(view->gridPageIndex(), 0);
  EXPECT_EQ(window_->firstResponder(), view.get());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  EXPECT_EQ(view->gridPageIndex(), 1);
  auto* forward = platform::ControlPeer::of(view->forwardButton())->controlWidget();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
  EXPECT_EQ(view->gridPageIndex(), 0);
  QTest::mouseClick(forward, Qt::LeftButton);
  EXPECT_EQ(window_->firstResponder(), view.get());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
  EXPECT_EQ(view->gridPageIndex(), 0);

  // In single mode a click beside the picture, and the keys step through the files.
  view->toggleGridMode();
  ASSERT_EQ(view->displayMode(), ImagePreviewDisplayMode::single);
  window_->makeFirstResponder(nullptr);
  click(onHost({3, 100}));
  EXPECT_EQ(window_->firstResponder(), view.get());
  EXPECT_EQ(view->previewPopover(), nullptr) << "beside the picture is not on it";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  EXPECT_EQ(view->currentIndex(), 1);

  // Space and Return open the picture large, as a click on it does; in the grid they open nothing.
  for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
    window_->makeFirstResponder(view.get());
    QTest::keyClick(host(), key);
    ASSERT_NE(view->previewPopover(), nullptr) << "key " << static_cast<int>(key);
    EXPECT_EQ(view->previewPopover()->contentViewController().currentIndex(), 1);
    view->previewPopover()->close();
    ASSERT_TRUE(waitFor([&] { return view->previewPopover() == nullptr; }));
  }
  view->toggleGridMode();
  window_->makeFirstResponder(view.get());
  QTest::keyClick(host(), Qt::Key_Space);
  EXPECT_EQ(view->previewPopover(), nullptr);
}

TEST_F(ImagePreviewViewTest, AZeroSizedViewAsksForNothingUntilItHasASize) {
  view_ = ImagePreviewView::make(automatic, service_);
  view_->setFilePaths(files("picture", 2));
  EXPECT_EQ(view_->thumbnailGenerator().pendingRequestCount(), 0u);
  window_ = std::make_unique<platform::Window>(platform::Size{400, 200});
  view_->setFrame(Rect(0, 0, 400, 200));
  window_->contentView()->addSubview(view_);
  window_->contentView()->layoutSubtreeIfNeeded();
  EXPECT_EQ(cells().size(), 2u);
  EXPECT_TRUE(waitFor([&] { return allPicturesShown(); }));
}

TEST_F(ImagePreviewViewTest, APopoverOpensAboveThePictureStepsWithItAndClosesEveryWay) {
  auto view = placed(ImagePreviewView::fallbackConfiguration());
  view->setFilePaths(files("picture", 3));
  ASSERT_TRUE(waitFor([&] { return allPicturesShown(); }));
  clickAt(*window_->contentView(), {200, 100});
  ImagePreviewPopover* popover = view->previewPopover();
  ASSERT_NE(popover, nullptr);
  EXPECT_TRUE(popover->popover().isShown());
  EXPECT_EQ(popover->popover().positioningView(), view.get());
  EXPECT_EQ(popover->popover().positioningRect(), view->bounds());
  EXPECT_EQ(popover->popover().preferredEdge(), platform::RectEdge::maxY);
  EXPECT_EQ(popover->popover().behavior(), platform::PopoverBehavior::transient);
  EXPECT_EQ(popover->popover().contentSize(), (platform::Size{616, 448}));

  auto& content = popover->contentViewController();
  // The preview's picture is shown at once, then the larger one.
  EXPECT_EQ(content.imageView()->image(), view->items()[0].thumbnail);
  EXPECT_FALSE(content.backButton()->isEnabled());
  content.forwardButton()->performClick();
  EXPECT_EQ(view->currentIndex(), 1);
  EXPECT_TRUE(content.backButton()->isEnabled());
  content.forwardButton()->performClick();
  EXPECT_FALSE(content.forwardButton()->isEnabled());
  EXPECT_EQ(view->currentIndex(), 2);
  // Arrow keys do not step the popover; Escape closes it and the view lets it go.
  content.view()->keyDown(keyEvent(platform::keyCode::leftArrow));
  EXPECT_EQ(content.currentIndex(), 2);
  content.view()->keyDown(keyEvent(platform::keyCode::escape));
  EXPECT_FALSE(popover->popover().isShown());
  ASSERT_TRUE(waitFor([&] { return view->previewPopover() == nullptr; }));

  // The close button, a click on the picture and a click outside each close it too.
  const std::vector<std::function<void(ImagePreviewPopover&)>> closers = {
      [](ImagePreviewPopover& p) { p.contentViewController().closeButton()->performClick(); },
      [](ImagePreviewPopover& p) {
        auto* root = p.contentViewController().view();
        clickAt(*root, {root->bounds().midX(), root->bounds().midY() - 20});
      },
      [](ImagePreviewPopover& p) { EXPECT_TRUE(p.popover().mouseDownOutside(false)); },
  };
  for (const auto& close : closers) {
    view->singleImageClicked(*view->singleImageView()->gestureRecognizers().front());
    ASSERT_NE(view->previewPopover(), nullptr);
    close(*view->previewPopover());
    ASSERT_TRUE(waitFor([&] { return view->previewPopover() == nullptr; }));
  }
}

TEST_F(ImagePreviewViewTest, APopoverOverOneFileShowsOnlyItsCloseButtonAndClicksCanBeTurnedOff) {
  auto view = placed();
  view->setFilePaths(files("picture", 1));
  clickAt(*window_->contentView(), {200, 100});
  ASSERT_NE(view->previewPopover(), nullptr);
  auto& content = view->previewPopover()->contentViewController();
  EXPECT_TRUE(content.backButton()->isHidden());
  EXPECT_TRUE(content.forwardButton()->isHidden());
  EXPECT_FALSE(content.closeButton()->isHidden());
  ASSERT_TRUE(waitFor([&] { return content.imageView()->image() && !isWide(content.imageView()->image()) &&
                                   content.imageView()->image()->size().height > 100; }));
  view->previewPopover()->close();

  auto quiet = automatic;
  quiet.clickToPreview = false;
  auto other = placed(quiet);
  other->setFilePaths(files("picture", 1));
  ASSERT_TRUE(waitFor([&] { return view->previewPopover() == nullptr; }));
  clickAt(*window_->contentView(), {200, 100});
  EXPECT_EQ(other->previewPopover(), nullptr);
}

TEST_F(ImagePreviewViewTest, TheDirectiveFollowsItsPathsAndSelectionOnceActivated) {
  auto paths = std::make_shared<StraightReadWriteVariable<std::vector<std::string>>>(files("picture", 3));
  auto selection = std::make_shared<StraightReadWriteVariable<long>>(2);
  auto directive = BuildDirectivesNamespace::ImagePreview::make(automatic, paths, selection);
  const BuiltView built = directive->buildLeaf();
  auto view = std::dynamic_pointer_cast<ImagePreviewView>(built.view);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->translatesAutoresizingMaskIntoConstraints());
  EXPECT_TRUE(view->items().empty());  // nothing until activation

  built.binding->activate();
  EXPECT_EQ(view->items().size(), 3u);
  EXPECT_EQ(view->currentIndex(), 2);  // the paths first, then the selection
  view->setSelectedIndex(1);           // goes through the variable
  EXPECT_EQ(selection->value(), 1);
  EXPECT_EQ(view->currentIndex(), 1);
  selection->setValue(9);  // outside the list: nothing
  EXPECT_EQ(view->currentIndex(), 1);
  paths->setValue(files("other", 5));
  EXPECT_EQ(view->items().size(), 5u);
  EXPECT_EQ(view->currentIndex(), 0);

  // Without a paths variable the preview stays empty; a view gone before activation binds nothing.
  auto bare = BuildDirectivesNamespace::ImagePreview::make(automatic)->buildLeaf();
  bare.binding->activate();
  EXPECT_TRUE(std::static_pointer_cast<ImagePreviewView>(bare.view)->items().empty());
  auto orphan = BuildDirectivesNamespace::ImagePreview::make(automatic, paths)->buildLeaf();
  orphan.view.reset();
  orphan.binding->activate();
  paths->setValue(files("late", 2));
}

}  // namespace
