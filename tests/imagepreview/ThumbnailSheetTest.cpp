// The generator's pictures as a user sees them: thumbnails of real files drawn side by side on a
// light and on a dark background, painted offscreen into a PNG (kept with PELLORA_KEEP_SNAPSHOTS)
// and probed: the rounded corners let the background through, the border is black.
#include <gtest/gtest.h>

#include <QImage>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "MediaFixtures.h"
#include "platform/core/MainQueue.h"
#include "platform/core/PumpedMainExecutor.h"
#include "platform/qt/Snapshot.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "views/imagepreview/ThumbnailGenerator.h"

using namespace pellora;
using namespace pellora::views;
using platform::Rect;
using platform::Size;

namespace {

constexpr double cell = 130;
// The space between cells and around the whole row; with the eight files the sheet is 10 + 8 × 140
// = 1130 wide and 130 + 2 × 10 = 150 high.
constexpr double gap = 10;

class Collector : public ThumbnailGeneratorDelegate {
 public:
  void thumbnailGenerator(ThumbnailGenerator&, const ThumbnailResult& result) override {
    results[result.index] = result;
  }
  std::map<long, ThumbnailResult> results;
};

// The pictures in a row, each centred in its cell, y down.
class SheetView : public platform::View {
 public:
  // The width covers a leading gap plus one cell and one gap per picture, so the last cell also
  // ends with a gap.
  SheetView(std::vector<platform::ImagePtr> images, platform::Color background)
      : View(Rect(0, 0, gap + images.size() * (cell + gap), cell + 2 * gap)),
        images_(std::move(images)),
        background_(background) {}
  // Flipped so that y grows downward like the QImage rows the probes read, and frameOf's
  // coordinates can be used as pixel positions directly.
  bool isFlipped() const override { return true; }
  void draw(const Rect&) override {
    platform::DrawingContext* context = platform::DrawingContext::current();
    context->setFillColor(background_);
    // The background goes down first; the thumbnails are drawn over it, so wherever a thumbnail
    // leaves pixels uncovered (its rounded corners) the background shows.
    context->fillRect(bounds(), platform::CompositingOperation::sourceOver);
    for (std::size_t i = 0; i < images_.size(); ++i) images_[i]->draw(frameOf(i));
  }
  // On whole pixels, so that the probes see the picture's own pixels.
  Rect frameOf(std::size_t i) const {
    const Size size = images_[i]->size();
    // For a 130×97 picture in cell 1: x = floor(10 + 140 + 0) = 150 and y = floor(10 + 16.5) = 26,
    // so minX and minY are whole numbers.
    return Rect(std::floor(gap + i * (cell + gap) + (cell - size.width) / 2), std::floor(gap + (cell - size.height) / 2),
                size.width, size.height);
  }

 private:
  std::vector<platform::ImagePtr> images_;
  platform::Color background_;
};

}  // namespace

TEST(ThumbnailSheet, RoundedPicturesWithBordersOnLightAndDark) {
  const auto& fixtures = pellora::testing::MediaFixtures::shared();
  const std::vector<std::string> names = {"picture.jpg", "rotated.jpg", "picture.heic", "picture.webp",
                                          "video.mp4",   "rotated.mp4", "truncated.png", "notes.txt"};
  auto collector = std::make_shared<Collector>();
  auto generator = ThumbnailGenerator::create(8, 8);
  generator->setDelegate(collector);
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The index is the file's position in names; it comes back in the result and keys the
    // collector.
    generator->requestThumbnail(ImagePreviewItem(fixtures.path(names[i])), static_cast<long>(i), Size{cell, cell});
  }
  // A reference dynamic_cast throws if the main queue's executor is not a pumped one. The test
  // then runs the queue until all eight results are in, with a limit of 60.
  auto& main = dynamic_cast<platform::PumpedMainExecutor&>(*platform::MainQueue::executor());
  ASSERT_TRUE(main.runUntil([&] { return collector->results.size() == names.size(); }, 60));
  std::vector<platform::ImagePtr> images;
  for (const auto& [index, result] : collector->results) {
    // Every file, the truncated picture and the text file included, must give an image; the
    // failure names the file by its index.
    ASSERT_NE(result.image, nullptr) << names[index];
    images.push_back(result.image);
  }

  for (const auto& [name, background] : {std::pair{"light", platform::Color{0.93, 0.93, 0.93, 1}},
                                         std::pair{"dark", platform::Color{0.16, 0.16, 0.17, 1}}}) {
    SCOPED_TRACE(name);
    auto sheet = std::make_shared<SheetView>(images, background);
    // The process id in the name keeps two test runs from writing over each other's picture.
    const auto path = std::filesystem::temp_directory_path() /
                      (std::string("pellora-thumbnails-") + name + "-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(platform::writePng(*sheet, path));
    // Loaded before the file may be removed, and converted to opaque RGB32, so the pixel
    // comparisons below look at colour only.
    const QImage png = QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_RGB32);
    if (std::getenv("PELLORA_KEEP_SNAPSHOTS") != nullptr) {
      std::printf("snapshot: %s\n", path.c_str());
    } else {
      std::filesystem::remove(path);
    }
    // The background in 0–255 channels, e.g. light 0.93 × 255 = 237.15 → 237 and dark 0.16 × 255 =
    // 40.8 → 41.
    const QRgb back = qRgb(static_cast<int>(std::lround(background.red * 255)),
                           static_cast<int>(std::lround(background.green * 255)),
                           static_cast<int>(std::lround(background.blue * 255)));
    // A tolerance of 2 per channel allows for rounding between the drawing colour and the stored
    // PNG.
    const auto near = [](QRgb pixel, QRgb expected) {
      return std::abs(qRed(pixel) - qRed(expected)) <= 2 && std::abs(qGreen(pixel) - qGreen(expected)) <= 2 &&
             std::abs(qBlue(pixel) - qBlue(expected)) <= 2;
    };
    for (std::size_t i = 0; i < images.size(); ++i) {
      SCOPED_TRACE(names[i]);
      const Rect frame = sheet->frameOf(i);
      const int left = static_cast<int>(frame.minX());
      const int top = static_cast<int>(frame.minY());
      const int midX = static_cast<int>(frame.midX());
      // The corner shows the background; the top edge is the black border.
      EXPECT_TRUE(near(png.pixel(left, top), back)) << std::hex << png.pixel(left, top) << " at " << std::dec << left << "," << top;
      // The middle of the top edge is not rounded, so it is on the border.
      EXPECT_TRUE(near(png.pixel(midX, top), qRgb(0, 0, 0)));
    }
  }
}
