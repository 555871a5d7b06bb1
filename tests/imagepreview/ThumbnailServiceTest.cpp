// The thumbnailing service and file icons over real files of every format we show: pictures fit
// the size asked times the scale, are never enlarged, stand upright, and damaged or hostile files
// give no picture.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../core/TempDir.h"

#include "../media/PngChunks.h"
#include "MediaFixtures.h"
#include "platform/media/FileIcon.h"
#include "platform/media/PictureFile.h"
#include "platform/media/ThumbnailService.h"

using namespace pellora::platform;
namespace png = pellora::testing::png;
using pellora::testing::MediaFixtures;

namespace {

// An empty fixture path gives a default representation without calling the service. Otherwise a
// fresh service is asked with no stop callback; at the default scale 2, a 100×100-point request
// allows up to 200×200 pixels.
ThumbnailRepresentation thumbnailOf(const std::string& name, Size size = {100, 100}, double scale = 2) {
  return MediaFixtures::shared().path(name).empty()
             ? ThumbnailRepresentation{}
             : MediaThumbnailService().generateRepresentation({MediaFixtures::shared().path(name), size, scale, {}});
}

// In ARGB, red is bits 16 to 23 and blue is bits 0 to 7; each test is a wide threshold, so
// compressed colours still qualify.
bool reddish(std::uint32_t argb) { return (argb >> 16 & 0xff) > 150 && (argb & 0xff) < 100; }
bool bluish(std::uint32_t argb) { return (argb & 0xff) > 150 && (argb >> 16 & 0xff) < 100; }

// width and height are pixel sizes at scale 2; colours names the side that must be red, or none
// when colour is not checked.
struct Expected {
  const char* file;
  int width;   // pixels
  int height;
  enum { leftRed, topRed, topBlue, none } colours;
};

}  // namespace

TEST(ThumbnailService, MakesAnUprightPictureOfEveryFormatWithinTheSizeTimesTheScale) {
  // A 4:3 picture fitted into 200×200 pixels becomes 200×150. rotated.jpg must come out 150×200
  // with red on top, so its orientation has been applied.
  const Expected cases[] = {
      {"picture.jpg", 200, 150, Expected::leftRed},  {"picture.png", 200, 150, Expected::leftRed},
      {"picture.gif", 200, 150, Expected::leftRed},  {"picture.bmp", 200, 150, Expected::leftRed},
      {"picture.tiff", 200, 150, Expected::leftRed}, {"picture.webp", 200, 150, Expected::leftRed},
      {"picture.heic", 200, 150, Expected::leftRed}, {"rotated.jpg", 150, 200, Expected::topRed},
      // Videos are smaller than the size asked: never enlarged.
      {"video.mp4", 64, 48, Expected::none},         {"video.mov", 64, 48, Expected::none},
      {"video.m4v", 64, 48, Expected::none},         {"video.mkv", 64, 48, Expected::none},
      {"video.webm", 64, 48, Expected::none},        {"video.avi", 64, 48, Expected::none},
      {"video.wmv", 64, 48, Expected::none},         {"video.flv", 64, 48, Expected::none},
      {"video.dv", 200, 150, Expected::none},  // 720 × 576 shown at 4:3
      // A quarter turn counterclockwise, as FFmpeg's own players show this stream.
      {"rotated.mp4", 48, 64, Expected::topBlue},
  };
  for (const Expected& expected : cases) {
    SCOPED_TRACE(expected.file);
    const ThumbnailRepresentation made = thumbnailOf(expected.file);
    ASSERT_NE(made.image, nullptr) << made.error;
    const auto pixels = made.image->representation(2);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->width, expected.width);
    EXPECT_EQ(pixels->height, expected.height);
    // Points are pixels over the scale.
    EXPECT_DOUBLE_EQ(made.image->size().width, expected.width / 2.0);
    EXPECT_DOUBLE_EQ(made.image->size().height, expected.height / 2.0);
    const int w = pixels->width;
    const int h = pixels->height;
    // Samples are taken an eighth of the width in from the left and right edges, at mid height.
    if (expected.colours == Expected::leftRed) {
      EXPECT_TRUE(reddish(pixels->pixel(w / 8, h / 2)));
      EXPECT_TRUE(bluish(pixels->pixel(w - 1 - w / 8, h / 2)));
    } else if (expected.colours != Expected::none) {
      // For topRed the top is red and the bottom blue; for topBlue the top is blue and the bottom
      // is not.
      const bool redOnTop = expected.colours == Expected::topRed;
      EXPECT_EQ(reddish(pixels->pixel(w / 2, h / 8)), redOnTop);
      EXPECT_EQ(bluish(pixels->pixel(w / 2, h - 1 - h / 8)), redOnTop);
      EXPECT_EQ(bluish(pixels->pixel(w / 2, h / 8)), !redOnTop);
    }
  }
}

TEST(ThumbnailService, AtScaleOneTheSizeInPointsIsTheSizeInPixels) {
  // At scale 1, a 4:3 picture fitted into 64×64 is 64×48 in both points and pixels.
  const ThumbnailRepresentation made = thumbnailOf("picture.jpg", {64, 64}, 1);
  ASSERT_NE(made.image, nullptr);
  EXPECT_EQ(made.image->size(), (Size{64, 48}));
}

TEST(ThumbnailService, DamagedHostileAndForeignFilesGiveNoPicture) {
  for (const char* file : {"truncated.png", "truncated.heic", "truncated.mp4", "bomb.png", "notes.txt", "missing.jpg"}) {
    SCOPED_TRACE(file);
    const ThumbnailRepresentation made = thumbnailOf(file);
    EXPECT_EQ(made.image, nullptr);
    // Every failure must come with an error text, as well as no image.
    EXPECT_FALSE(made.error.empty());
  }
  // A folder path gives no picture either.
  EXPECT_EQ(MediaThumbnailService().generateRepresentation({MediaFixtures::shared().folder(), {100, 100}, 2, {}}).image,
            nullptr);
}

// What follows the image data holds no pixels: a missing or damaged end, or a chunk there cut short
// or unknown, leaves the picture as other readers show it. Pixels cut short give none.
TEST(ThumbnailService, APngWhoseChunksAfterItsImageDataAreDamagedShowsItsPicture) {
  const pellora::testing::TempDir folder;
  // Each case differs only in the bytes passed to png::halved; each must decode to 16×16 pixels,
  // black on the left and white on the right.
  const std::string end = png::chunk("IEND", "");
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"whole.png", png::halved(end)},
      {"no-end.png", png::halved("")},
      {"end-with-wrong-crc.png", png::halved(end.substr(0, 8) + "crc!")},
      {"text-cut-short.png", png::halved(png::chunk("tEXt", "Title\0words").substr(0, 12))},
      {"unknown-critical-chunk.png", png::halved(png::chunk("ABCD", "x") + end)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / c.name;
    std::ofstream(path, std::ios::binary) << c.bytes;
    const ThumbnailRepresentation made = MediaThumbnailService().generateRepresentation({path, {100, 100}, 2, {}});
    ASSERT_NE(made.image, nullptr) << made.error;
    const auto pixels = made.image->representation(2);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->width, 16);
    EXPECT_EQ(pixels->height, 16);
    // The mask drops the alpha byte, so only the colour is compared.
    EXPECT_EQ(pixels->pixel(3, 8) & 0xffffff, 0u);
    EXPECT_EQ(pixels->pixel(12, 8) & 0xffffff, 0xffffffu);
    // Whole-picture loading with pictureOfFile must tolerate the same damage as thumbnailing.
    EXPECT_NE(pictureOfFile(path), nullptr);
  }
  const std::string cut = folder / "pixels-cut-short.png";
  // Keeps only the first 45 bytes of an otherwise whole file.
  std::ofstream(cut, std::ios::binary) << png::halved(end).substr(0, 45);
  EXPECT_EQ(MediaThumbnailService().generateRepresentation({cut, {100, 100}, 2, {}}).image, nullptr);
}

// A PNG of each kind of pixel, larger than the thumbnail asked, so that every one is reduced: its frame
// and middle keep their own colours, however often it is shown.
TEST(ThumbnailService, APngOfEveryKindOfPixelKeepsItsColoursWhenReduced) {
  const pellora::testing::TempDir folder;
  // Builds one 3-byte palette entry.
  const auto rgb = [](unsigned r, unsigned g, unsigned b) { return std::string{char(r), char(g), char(b)}; };
  std::string sixteen;
  // Sixteen entries with red rising by 16, green falling by 16 and blue fixed at 40. Entry 12 is
  // (192, 63, 40), which is 0xc03f28, and entry 5 is (80, 175, 40), which is 0x50af28: the
  // palette-4-bit expectations.
  for (unsigned i = 0; i < 16; ++i) sixteen += rgb(i * 16, 255 - i * 16, 40);
  const struct {
    const char* name;
    std::string bytes;
    std::uint32_t frame;  // premultiplied ARGB
    std::uint32_t middle;
  } cases[] = {
      {"palette-1-bit.png", png::framed(900, 3, 1, {0}, {1}, png::chunk("PLTE", rgb(0, 128, 0) + rgb(255, 255, 255))),
       0xff008000, 0xffffffff},
      {"palette-2-bit.png",
       png::framed(900, 3, 2, {3}, {1},
                   png::chunk("PLTE", rgb(255, 0, 0) + rgb(0, 0, 255) + rgb(0, 128, 0) + rgb(255, 255, 0))),
       0xffffff00, 0xff0000ff},
      {"palette-4-bit.png", png::framed(900, 3, 4, {12}, {5}, png::chunk("PLTE", sixteen)), 0xffc03f28, 0xff50af28},
      {"grey-1-bit.png", png::framed(900, 0, 1, {0}, {1}), 0xff000000, 0xffffffff},
      {"grey-alpha.png", png::framed(900, 4, 8, {60, 255}, {200, 128}), 0xff3c3c3c, 0x80646464},
      {"grey-alpha-16-bit.png", png::framed(900, 4, 16, {0x3c3c, 0xffff}, {0xc8c8, 0x8080}), 0xff3c3c3c, 0x80646464},
      {"rgb-16-bit.png", png::framed(900, 2, 16, {0xffff, 0, 0}, {0, 0, 0xffff}), 0xffff0000, 0xff0000ff},
      {"rgba-16-bit.png", png::framed(900, 6, 16, {0, 0xffff, 0, 0xffff}, {0xffff, 0, 0xffff, 0x8080}), 0xff00ff00,
       0x80800080},
  };
  // Each of the four channels may differ by at most 3, which allows for rounding while reducing.
  const auto near = [](std::uint32_t have, std::uint32_t want) {
    for (const int shift : {0, 8, 16, 24}) {
      if (std::abs(static_cast<int>(have >> shift & 0xff) - static_cast<int>(want >> shift & 0xff)) > 3) return false;
    }
    return true;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / c.name;
    std::ofstream(path, std::ios::binary) << c.bytes;
    // Decoding the same file three times must give the same colours each time.
    for (int showing = 1; showing <= 3; ++showing) {
      SCOPED_TRACE(showing);
      const ThumbnailRepresentation made = MediaThumbnailService().generateRepresentation({path, {100, 100}, 2, {}});
      ASSERT_NE(made.image, nullptr) << made.error;
      const auto pixels = made.image->representation(2);
      ASSERT_NE(pixels, nullptr);
      // Each file is larger than the 200 pixels allowed, so it is reduced to exactly 200 pixels
      // wide.
      ASSERT_EQ(pixels->width, 200);
      EXPECT_PRED2(near, pixels->pixel(10, 100), c.frame);
      EXPECT_PRED2(near, pixels->pixel(100, 100), c.middle);
    }
  }
}

// Names as old cameras and disks write them, in Latin-1 or no encoding at all: the picture is that of
// the same bytes under a plain name, the damaged PNG's too.
TEST(ThumbnailService, APathThatIsNotUtf8ShowsItsPicture) {
  namespace fs = std::filesystem;
  const pellora::testing::TempDir folder;
  // The folder name is raw bytes that are not valid UTF-8, used as they stand.
  fs::create_directory(folder / "d\xe9j\xe0");
  const std::string damagedPng = folder / "damaged.png";
  std::ofstream(damagedPng, std::ios::binary) << png::halved(png::chunk("tEXt", "Title\0words").substr(0, 12));
  const struct {
    std::string source;
    const char* name;
  } cases[] = {
      {MediaFixtures::shared().path("picture.jpg"), "caf\xe9.jpg"},
      {MediaFixtures::shared().path("picture.png"), "\xff\xfe.png"},
      {MediaFixtures::shared().path("picture.tiff"), "d\xe9j\xe0/photo.tiff"},
      {MediaFixtures::shared().path("rotated.jpg"), "d\xe9j\xe0/\xe9t\xe9"},
      {damagedPng, "d\xe9j\xe0/ab\xeeme.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const std::string path = folder / c.name;
    // copy_file throws if the target already exists; the folder is fresh for each run, so every
    // case copies into new paths.
    fs::copy_file(c.source, path);
    const auto made = MediaThumbnailService().generateRepresentation({path, {100, 100}, 2, {}});
    const auto plain = MediaThumbnailService().generateRepresentation({c.source, {100, 100}, 2, {}});
    ASSERT_NE(made.image, nullptr) << made.error;
    ASSERT_NE(plain.image, nullptr) << plain.error;
    // The copy under the odd name must give the same thumbnail size and whole-picture size as the
    // source under its plain name.
    EXPECT_EQ(made.image->size(), plain.image->size());
    const ImagePtr whole = pictureOfFile(path);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->size(), pictureOfFile(c.source)->size());
  }
}

// 839 bytes that claim 15800 × 15800 pixels in progressive scans: libjpeg would hold full-size
// buffers for them even at a reduced scale, so the file is refused before any decoding.
TEST(ThumbnailService, AProgressiveJpegBombIsRefusedWithinAModestMemoryBudget) {
  const std::string bomb = MediaFixtures::shared().path("progressive-bomb.jpg");
  // The file is checked to be under 2048 bytes, so any large memory use can only come from what
  // the decoder allocates.
  ASSERT_LT(std::filesystem::file_size(bomb), 2048u);
  // ru_maxrss is the peak resident size, in kilobytes on Linux, so the difference measures how far
  // decoding raised the peak.
  const auto peakKilobytes = [] {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
  };
  const long before = peakKilobytes();
  const ThumbnailRepresentation made = thumbnailOf("progressive-bomb.jpg");
  EXPECT_EQ(made.image, nullptr);
  // Decoding may raise the peak by less than 200 × 1024 kilobytes.
  EXPECT_LT(peakKilobytes() - before, 200 * 1024);
}

TEST(ThumbnailService, StopsWhenAskedTo) {
  for (const char* file : {"picture.jpg", "picture.heic", "video.mp4"}) {
    SCOPED_TRACE(file);
    // shouldStop already returns true when the call begins, so no format may finish a picture.
    const ThumbnailRepresentation made = MediaThumbnailService().generateRepresentation(
        {MediaFixtures::shared().path(file), {100, 100}, 2, [] { return true; }});
    EXPECT_EQ(made.image, nullptr);
  }
}

TEST(PictureFile, LoadsWholePicturesWithinTheLimits) {
  const std::string heic = MediaFixtures::shared().path("picture.heic");
  const ImagePtr picture = pictureOfFile(heic);
  ASSERT_NE(picture, nullptr);
  // Loading the whole picture keeps its full 640×480 size instead of fitting it.
  EXPECT_EQ(picture->size(), (Size{640, 480}));
  EXPECT_EQ(pictureOfFile(MediaFixtures::shared().path("bomb.png")), nullptr);
  EXPECT_EQ(pictureOfFile(MediaFixtures::shared().path("video.mp4")), nullptr);
  const std::string png = MediaFixtures::shared().path("picture.png");
  DecodingLimits tight;
  // A limit one pixel below 640×480 is enough to refuse picture.png, which the check below expects
  // to be refused.
  tight.maximumPixels = 640 * 480 - 1;
  EXPECT_EQ(pictureOfFile(png, tight), nullptr);
}

TEST(FileIcon, NamesTheThemeIconsOfTheMediaTypeAndDrawsAtEveryScale) {
  // Icon names run from the most specific type to the most generic, for the theme to try in order.
  EXPECT_EQ(iconNamesForFile(MediaFixtures::shared().path("picture.jpg")),
            (std::vector<std::string>{"image-jpeg", "image-x-generic", "application-x-generic"}));
  EXPECT_EQ(iconNamesForFile(MediaFixtures::shared().path("notes.txt")),
            (std::vector<std::string>{"text-plain", "text-x-generic", "application-x-generic"}));
  EXPECT_EQ(iconNamesForFile(MediaFixtures::shared().folder()).front(), "folder");
  for (const char* file : {"notes.txt", "video.mp4", "missing.xyz"}) {
    SCOPED_TRACE(file);
    // Every file gets a 32×32-point icon, including a missing one. At scales 1 and 2 the icon has
    // 32 × scale pixels per row, and its centre pixel is not fully transparent.
    const ImagePtr icon = iconForFile(MediaFixtures::shared().path(file));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->size(), (Size{32, 32}));
    for (const double scale : {1.0, 2.0}) {
      const auto pixels = icon->representation(scale);
      ASSERT_NE(pixels, nullptr);
      EXPECT_EQ(pixels->width, static_cast<int>(32 * scale));
      EXPECT_GT(PixelBuffer::alpha(pixels->pixel(16 * static_cast<int>(scale), 16 * static_cast<int>(scale))), 0);
    }
  }
}
