// The image preview as a user sees it, with real files: one, two, three and seven pictures, a
// video, a file shown by its icon, and the popover, painted offscreen in light and dark (kept with
// PELLORA_KEEP_SNAPSHOTS). Turned pictures and videos keep their orientation in view and popover.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <set>
#include <unistd.h>

#include "../media/PngChunks.h"
#include "MediaFixtures.h"
#include "PreviewTesting.h"
#include "platform/qt/Snapshot.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "views/imagepreview/ImagePreviewPopover.h"
#include "views/imagepreview/ImagePreviewView.h"

using namespace pellora;
using namespace pellora::views;
using pellora::testing::waitFor;

namespace {

// Both tests build their views from this one configuration, so every snapshot follows the same
// layout rules.
const ImagePreviewConfiguration sidebar{ImagePreviewLayoutPolicy::automaticSelectionCount, 3, 2, 8, true, 600, 400};

// The process id keeps files of test runs going on at the same time apart; sources and snapshots
// alike get a .png path in the temporary directory.
std::filesystem::path picture(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("pellora-preview-" + name + "-" + std::to_string(::getpid()) + ".png");
}

// With the variable set to any value the file stays and its path is printed; otherwise it is
// deleted.
void keepOrRemove(const std::filesystem::path& path) {
  if (std::getenv("PELLORA_KEEP_SNAPSHOTS") != nullptr) {
    std::printf("snapshot: %s\n", path.c_str());
  } else {
    std::filesystem::remove(path);
  }
}

// True once every image view has a thumbnail for the item it displays; a view with no image views
// counts as shown.
bool allShown(const ImagePreviewView& view) {
  for (auto* imageView : view.imageViews()) {
    if (!view.items()[static_cast<std::size_t>(imageView->previewIndex)].thumbnail) return false;
  }
  return true;
}

// Distinct colours in the picture: a blank or cut-off screen has few.
int colourCount(const std::filesystem::path& path) {
  // Every third pixel in each direction is sampled, a ninth of the picture, enough to tell a blank
  // screen from a painted one; an unreadable file gives a null image and a count of 0.
  const QImage image = QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_RGB32);
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 3) {
    for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
  }
  return static_cast<int>(colours.size());
}

// Channels are read from 0xAARRGGBB with alpha ignored; a grey pixel has equal channels, so one
// with green above 100 has red above 60 too and is never counted as green.
bool green(std::uint32_t argb) { return (argb >> 16 & 0xff) < 60 && (argb >> 8 & 0xff) > 100 && (argb & 0xff) < 60; }
bool white(std::uint32_t argb) { return (argb & 0xffffff) == 0xffffff; }

// Pixels of the picture in green: none where a picture is shown in grey.
int greenCount(const std::filesystem::path& path) {
  const QImage image = QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_RGB32);
  int count = 0;
  // Unlike colourCount every pixel is visited, since the result is compared with a fixed minimum.
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += green(image.pixel(x, y)) ? 1 : 0;
  }
  return count;
}

}  // namespace

// A PNG of one bit a pixel (green framing white), larger than its place, shown alone, then among
// thumbnails, three times over with other pictures between: in its own colours every time.
TEST(ImagePreviewScreen, APictureOfOneBitAPixelShowsItsOwnColoursOnEveryShowing) {
  namespace png = pellora::testing::png;
  const auto& fixtures = pellora::testing::MediaFixtures::shared();
  const auto framed = picture("one-bit-source");
  // The one-bit source is written for this process only and deleted at the end of the test.
  std::ofstream(framed, std::ios::binary)
      << png::framed(900, 3, 1, {0}, {1}, png::chunk("PLTE", std::string("\0\x80\0\xff\xff\xff", 6)));
  platform::Window window(platform::Size{400, 200});
  auto view = ImagePreviewView::make(sidebar);
  view->setFrame(platform::Rect(0, 0, 400, 200));
  window.contentView()->addSubview(view);
  // The framed picture is shown alone, then replaced by a different picture, then shown among
  // others; the rounds repeat this so each showing follows another selection.
  const std::vector<std::vector<std::string>> selections = {
      {framed.string()},
      {fixtures.path("picture.jpg")},
      {framed.string(), fixtures.path("picture.png"), fixtures.path("picture.jpg")},
  };
  for (int round = 1; round <= 3; ++round) {
    for (const auto& paths : selections) {
      SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(paths.size()) + " files");
      view->setFilePaths(paths);
      window.contentView()->layoutSubtreeIfNeeded();
      ASSERT_TRUE(waitFor([&] { return allShown(*view); }));
      // Only selections starting with the framed picture are checked pixel by pixel.
      if (paths.front() != framed.string()) continue;
      const auto shown = view->items()[0].thumbnail->representation(2);
      ASSERT_NE(shown, nullptr);
      // The centre must be white and a point a twelfth of the width in from the left edge green,
      // so a picture painted in grey fails.
      EXPECT_TRUE(white(shown->pixel(shown->width / 2, shown->height / 2)));
      EXPECT_TRUE(green(shown->pixel(shown->width / 12, shown->height / 2)));
      const auto path = picture("one-bit-" + std::to_string(round) + "-" + std::to_string(paths.size()));
      ASSERT_TRUE(platform::writePng(window, path));
      // More than 1000 green pixels in the window snapshot shows the colours reached the screen,
      // not only the thumbnail.
      EXPECT_GT(greenCount(path), 1000);
      keepOrRemove(path);
    }
  }
  std::filesystem::remove(framed);
}

TEST(ImagePreviewScreen, SelectionsOfEverySizeVideoIconAndPopoverInLightAndDark) {
  const auto& fixtures = pellora::testing::MediaFixtures::shared();
  const std::vector<std::pair<std::string, std::vector<std::string>>> scenes = {
      {"one", {"rotated.jpg"}},
      {"two", {"picture.jpg", "rotated.jpg"}},
      {"three", {"picture.jpg", "picture.heic", "picture.webp"}},
      {"seven", {"picture.jpg", "rotated.jpg", "picture.heic", "picture.webp", "video.mp4", "rotated.mp4", "picture.png"}},
      {"video", {"rotated.mp4"}},
      {"icon", {"notes.txt"}},
  };
  // The appearance is global, so it is set back to light after the loop for the tests that follow.
  for (const bool dark : {false, true}) {
    platform::Appearance::setDark(dark);
    const std::string suffix = dark ? "dark" : "light";
    for (const auto& [scene, names] : scenes) {
      SCOPED_TRACE(scene + " " + suffix);
      // Each scene gets a fresh window and view, so nothing of the previous scene can show.
      platform::Window window(platform::Size{400, 200});
      auto view = ImagePreviewView::make(sidebar);
      view->setFrame(platform::Rect(0, 0, 400, 200));
      window.contentView()->addSubview(view);
      std::vector<std::string> paths;
      for (const auto& name : names) paths.push_back(fixtures.path(name));
      view->setFilePaths(paths);
      window.contentView()->layoutSubtreeIfNeeded();
      ASSERT_TRUE(waitFor([&] { return allShown(*view); }));
      view->mouseEntered({});  // show the hover buttons
      // Advancing the view animations puts the hover buttons into the snapshot in their shown
      // state.
      platform::ViewAnimation::advance(1);
      const auto path = picture(scene + "-" + suffix);
      ASSERT_TRUE(platform::writePng(window, path));
      // More than four distinct colours tells a painted preview from a blank or cut-off screen.
      EXPECT_GT(colourCount(path), 4);
      keepOrRemove(path);

      if (scene == "one") {
        // The EXIF-turned JPEG stands upright in the view and in the popover.
        const auto thumbnail = view->items()[0].thumbnail;
        EXPECT_GT(thumbnail->size().height, thumbnail->size().width);
        // The click goes through the single image view's first gesture recognizer and must open
        // the popover.
        view->singleImageClicked(*view->singleImageView()->gestureRecognizers().front());
        ASSERT_NE(view->previewPopover(), nullptr);
        auto& content = view->previewPopover()->contentViewController();
        // The popover may first show the thumbnail itself; waiting for a different image taller
        // than 300 makes sure the larger picture has loaded before its orientation is checked.
        ASSERT_TRUE(waitFor([&] {
          const auto image = content.imageView()->image();
          return image && image != thumbnail && image->size().height > 300;
        }));
        EXPECT_GT(content.imageView()->image()->size().height, content.imageView()->image()->size().width);
        const auto popoverPath = picture("popover-" + suffix);
        ASSERT_TRUE(platform::writePng(view->previewPopover()->popover().hostWindow(), popoverPath));
        EXPECT_GT(colourCount(popoverPath), 4);
        keepOrRemove(popoverPath);
        // Closed before the window goes out of scope at the end of the iteration.
        view->previewPopover()->close();
      }
      if (scene == "video") {
        // The video's display matrix turns its 64 × 48 frame upright.
        const auto thumbnail = view->items()[0].thumbnail;
        EXPECT_GT(thumbnail->size().height, thumbnail->size().width);
        EXPECT_FALSE(view->items()[0].loadFailed);
      }
      if (scene == "icon") {
        // A text file has no picture of its own, yet it still gets a thumbnail.
        EXPECT_NE(view->items()[0].thumbnail, nullptr);
      }
    }
  }
  platform::Appearance::setDark(false);
}
