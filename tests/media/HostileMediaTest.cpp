// Videos renamed as images, and damaged copies of them, under every reader of file content: each
// read ends, and exiv2 never reads a video container; a file's claims never make a reader take
// memory in their measure.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "../core/TempDir.h"
#include "platform/media/ContainerProbe.h"
#include "platform/media/DesktopSearchItem.h"
#include "platform/media/ImageProperties.h"
#include "platform/media/MediaAsset.h"

namespace fs = std::filesystem;
using namespace pellora::platform;

namespace {
const fs::path fixtures = PELLORA_TEST_FIXTURES;
const char* const videos[] = {"video.avi",       "video.wmv",         "video.mkv",
                               "media/movie.mov", "media/audio.m4a",   "quicktime_gps.mov",
                               "media/location_3gpp.mp4"};

std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The process's largest address space so far, in KiB ("VmPeak" of /proc/self/status).
long peakAddressSpaceKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmPeak:")) return std::stol(line.substr(7));
  }
  return -1;
}

// Every reader of content on the file, on a thread of its own; false when they have not all ended
// within a generous limit (a reader that loops would otherwise hang the suite).
bool allReadersEnd(const std::string& path) {
  auto reads = std::async(std::launch::async, [path] {
    copyImageProperties(path);
    DesktopSearchItem::create(path);
    readMediaAsset(path);
  });
  if (reads.wait_for(std::chrono::seconds(120)) == std::future_status::ready) return true;
  reads.get();  // blocks: the failure shows which file it was only afterwards, but it shows
  return false;
}
}  // namespace

TEST(HostileMedia, VideoRenamedAsAnImageIsNoImage) {
  pellora::testing::TempDir dir;
  for (const char* video : videos) {
    for (const char* extension : {".jpg", ".png", ".tif"}) {
      const auto renamed = dir / (fs::path(video).stem().string() + extension);
      fs::copy_file(fixtures / video, renamed, fs::copy_options::overwrite_existing);
      EXPECT_FALSE(copyImageProperties(renamed.string())) << video << " as " << extension;
    }
  }
  // The movie is still a movie to the readers of video.
  const auto movie = dir / "movie.jpg";
  fs::copy_file(fixtures / "media/movie.mov", movie, fs::copy_options::overwrite_existing);
  const auto probe = probeContainer(movie.string());
  ASSERT_TRUE(probe);
  EXPECT_GT(probe->durationSeconds.value_or(0), 0.5);
}

TEST(HostileMedia, DamagedVideosUnderEveryReaderEnd) {
  pellora::testing::TempDir dir;
  std::mt19937 random(20261214);  // the same damage on every run
  for (const char* video : videos) {
    const std::string original = bytesOf(fixtures / video);
    for (int copy = 0; copy < 40; ++copy) {
      std::string damaged = original;
      const int changes = 1 + copy % 8;
      for (int i = 0; i < changes; ++i) {
        const std::size_t at = random() % damaged.size();
        damaged[at] = static_cast<char>(copy % 3 == 0 ? 0xFF : random() % 256);
      }
      if (copy % 5 == 4) damaged.resize(random() % damaged.size());  // cut short
      const auto path = dir / ("damaged" + std::to_string(copy) + ".jpg");
      write(path, damaged);
      EXPECT_TRUE(allReadersEnd(path.string())) << video << " copy " << copy;
    }
  }
}

// 106 bytes whose ID3 tag claims a compressed frame of over a gigabyte: every reader ends, and none
// maps a block of the size claimed (which, under the sanitizers, takes many seconds to free).
TEST(HostileMedia, ATagFramesClaimedSizeIsNeverAllocated) {
  const long before = peakAddressSpaceKiB();
  ASSERT_GT(before, 0);
  EXPECT_TRUE(allReadersEnd((fixtures / "media/id3_claims_huge_frame.mp3").string()));
  EXPECT_LT(peakAddressSpaceKiB() - before, 512 * 1024);
}
