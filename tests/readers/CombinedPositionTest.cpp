// One position held in different copies (EXIF rationals in a JPEG, XMP in a PNG, QuickTime's
// coordinates in movies), each written by ExifTool and read through the extract script: the
// selection's combined value is that one position; a position one millionth of a degree away is not.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../catalogue/NodeTesting.h"
#include "../core/TempDir.h"
#include "catalogue/FileNode.h"
#include "catalogue/MultiNodeCombinedValuesRequest.h"
#include "platform/core/Process.h"
#include "platform/core/Resources.h"

namespace pellora {
namespace {
namespace fs = std::filesystem;
using Combined = CombinedValuesWrapper;

std::string sixDecimals(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

class CombinedPositionTest : public testing::NodeTestBase {
 protected:
  // A copy of the fixture holding the position in the copy its type keeps, written by ExifTool.
  std::shared_ptr<Node> fileAt(const std::string& fixture, double latitude, double longitude) {
    const fs::path path = folder / (std::to_string(++count) + "_" + fixture);
    fs::copy_file(fs::path(PELLORA_TEST_FIXTURES) / "media" / fixture, path);
    const std::string lat = sixDecimals(latitude);
    const std::string lon = sixDecimals(longitude);
    std::vector<std::string> assignments;
    if (fixture.ends_with(".jpg")) {
      assignments = {"-EXIF:GPSLatitude=" + lat, "-EXIF:GPSLatitudeRef=" + lat, "-EXIF:GPSLongitude=" + lon,
                     "-EXIF:GPSLongitudeRef=" + lon};
    } else if (fixture.ends_with(".png")) {
      assignments = {"-XMP-exif:GPSLatitude=" + lat, "-XMP-exif:GPSLongitude=" + lon};
    } else {
      assignments = {"-QuickTime:GPSCoordinates=" + lat + ", " + lon};
    }
    platform::Process::Options options;
    options.executable = (platform::resourcesDirectory() / "exiftool" / "exiftool").string();
    options.arguments = {"-q", "-q", "-overwrite_original"};
    options.arguments.insert(options.arguments.end(), assignments.begin(), assignments.end());
    options.arguments.push_back(path.string());
    options.output = platform::Process::Output::pipeWithStderr;
    auto process = platform::Process::launch(options);
    EXPECT_TRUE(process);
    if (process) {
      EXPECT_EQ(process->readOutputToEnd(), "");
      EXPECT_EQ(process->waitUntilExit(), 0);
    }
    return FileNode::make(path.filename().string(), path.string(), "");
  }
  // The nodes' combined value for the key, once every node has been read.
  Combined combined(const std::vector<std::shared_ptr<Node>>& nodes, const std::string& key) {
    bool ready = false;
    const auto request = MultiNodeCombinedValuesRequest::make(nodes, key, MetadataSource::exifTool, [&] { ready = true; });
    EXPECT_TRUE(main->runUntil([&] { return ready; }, 60));
    return request->combinedDisplayStringWrapper(key);
  }

  testing::TempDir folder;
  int count = 0;
};

// The random positions' seed: PELLORA_TEST_SEED when set (to replay a failure, whose message
// names its seed), a new one otherwise.
unsigned randomSeed() {
  if (const char* given = std::getenv("PELLORA_TEST_SEED"); given != nullptr && *given != '\0') {
    return static_cast<unsigned>(std::stoul(given));
  }
  return std::random_device{}();
}

TEST_F(CombinedPositionTest, OnePositionInEveryCopyIsOneValue) {
  const unsigned seed = randomSeed();
  SCOPED_TRACE("seed " + std::to_string(seed) + " (PELLORA_TEST_SEED=" + std::to_string(seed) + " replays it)");
  std::mt19937 random(seed);
  std::uniform_int_distribution<long> latitudes(-90'000'000, 90'000'000);
  std::uniform_int_distribution<long> longitudes(-180'000'000, 180'000'000);
  // Positions ExifTool's rationals have been seen to move, and random ones.
  std::vector<std::pair<double, double>> positions = {{48.858370, 2.294481}, {35.658581, 139.745433}};
  for (int i = 0; i < 6; ++i) positions.emplace_back(latitudes(random) / 1e6, longitudes(random) / 1e6);
  for (const auto& [latitude, longitude] : positions) {
    SCOPED_TRACE(sixDecimals(latitude) + ", " + sixDecimals(longitude));
    const std::vector<std::shared_ptr<Node>> nodes = {
        fileAt("photo.jpg", latitude, longitude), fileAt("alpha.png", latitude, longitude),
        fileAt("movie.mov", latitude, longitude), fileAt("clip.mp4", latitude, longitude)};
    for (const auto& [key, value] : {std::pair{"GPSLatitude#", latitude}, std::pair{"GPSLongitude#", longitude}}) {
      const Combined result = combined(nodes, key);
      const auto* single = result.get<Combined::SingleValue>();
      ASSERT_NE(single, nullptr) << key;
      EXPECT_FALSE(single->someMissing) << key;
      EXPECT_NEAR(std::stod(single->value), value, 5e-7) << key;
    }
  }

  // One millionth of a degree apart: two values, whichever copies hold them.
  const double latitude = latitudes(random) / 1e6;
  const double longitude = longitudes(random) / 1e6;
  const auto nearby = latitude < 89 ? latitude + 0.000001 : latitude - 0.000001;
  const Combined apart = combined({fileAt("photo.jpg", latitude, longitude), fileAt("alpha.png", nearby, longitude),
                                   fileAt("clip.mp4", latitude, longitude)},
                                  "GPSLatitude#");
  const auto* multiple = apart.get<Combined::MultipleValues>();
  ASSERT_NE(multiple, nullptr) << sixDecimals(latitude) << " beside " << sixDecimals(nearby);
  EXPECT_EQ(multiple->values.size(), 2u);
}

}  // namespace
}  // namespace pellora
