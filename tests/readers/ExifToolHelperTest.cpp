// The extraction entry with the real script: which files are sent, once, and what reaches the store.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../core/TempDir.h"
#include "catalogue/MetadataStorage.h"
#include "platform/core/Resources.h"
#include "readers/ExifToolHelper.h"
#include "readers/ExifToolTagLists.h"
#include "readers/ModernExifExtraction.h"

using namespace pellora;
namespace fs = std::filesystem;

namespace {
// The fixture folder comes from the build definition PELLORA_TEST_FIXTURES.
const fs::path fixtures = PELLORA_TEST_FIXTURES;

// Storage, extraction and helper are shared by every test in the suite. Each test copies files
// into its own TempDir, so repeated names never collide in the shared storage.
class ExifToolHelperTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    storage_ = std::make_unique<MetadataStorage>();
    // If the script resource is not found, nullopt is passed on and no values can be extracted;
    // requests are limited to 60 seconds.
    const auto script = platform::resourcePath("extract", "pl");
    extraction_ = std::make_unique<ModernExifExtraction>(script ? std::optional(script->string()) : std::nullopt, ExifToolProcess::timeLimit(60),
                                                         *storage_);
    helper_ = std::make_unique<ExifToolHelper>(*extraction_, *storage_);
    // Appending the extra list makes keys such as GeolocationCity part of what is asked for, which
    // the first test reads back.
    for (const auto& tag : ExifToolTagLists::additionalWhiteList()) helper_->appendToWhiteList(tag);
  }
  // Destroyed in reverse order of creation: the helper refers to the extraction and the storage,
  // and the extraction refers to the storage.
  static void TearDownTestSuite() {
    helper_.reset();
    extraction_.reset();
    storage_.reset();
  }

  // A copy of a fixture in this test's folder.
  std::string copy(const std::string& fixture, const std::string& name) {
    const fs::path target = dir_ / name;
    // overwrite_existing lets a test replace a file's contents under the same path, as the resend
    // test does.
    fs::copy_file(fixtures / fixture, target, fs::copy_options::overwrite_existing);
    return target.string();
  }
  static std::optional<std::string> value(const std::string& path, const std::string& key,
                                          MetadataSource source = MetadataSource::exifTool) {
    return storage_->getStringValue(path, key, source);
  }
  // A file counts as sent when the XMPPresent key appears. Flagged means the "retrieved" marker
  // under exifToolRun, which is set even when nothing was sent.
  static bool sent(const std::string& path) { return value(path, "XMPPresent").has_value(); }
  static bool flagged(const std::string& path) {
    return storage_->boolValueExistsAndIsTrue(path, "retrieved", MetadataSource::exifToolRun);
  }

  pellora::testing::TempDir dir_;
  static inline std::unique_ptr<MetadataStorage> storage_;
  static inline std::unique_ptr<ModernExifExtraction> extraction_;
  static inline std::unique_ptr<ExifToolHelper> helper_;
};
}  // namespace

// Values are filed by their group: City from XMP lands under exifTool and not xmp, while
// SubSecDateTimeOriginal lands under composite.
TEST_F(ExifToolHelperTest, StoresValuesUnderTheSourcesOfTheirGroups) {
  const std::string path = copy("location_complete.jpg", "IMG_1.jpg");
  helper_->obtainMetaDataFor(path, true);
  EXPECT_TRUE(flagged(path));
  EXPECT_EQ(value(path, "City"), "Sydney");
  EXPECT_EQ(value(path, "GPSLatitude#"), "-33.8568");
  EXPECT_EQ(value(path, "XMPPresent"), "1");
  EXPECT_EQ(value(path, "DateTimeOriginal"), "2024:05:06 07:08:09");
  EXPECT_EQ(value(path, "SubSecDateTimeOriginal", MetadataSource::composite), "2024:05:06 07:08:09.25");
  EXPECT_EQ(value(path, "GeolocationCity"), "The Rocks");
  EXPECT_EQ(value(path, "computedCity"), "The Rocks");
  EXPECT_EQ(value(path, "City", MetadataSource::xmp), std::nullopt);
}

// Only the last extension counts, whatever its case: "archive.jpg.bak" is not sent. Every name is
// flagged either way.
TEST_F(ExifToolHelperTest, SendsSupportedTypesWhateverTheirCase) {
  const std::vector<std::pair<std::string, bool>> names{
      {"IMG_2.JPG", true}, {"clip.dvr-ms", true}, {"photo.JpEg", true},
      {"notes.txt", false}, {"no_extension", false}, {"archive.jpg.bak", false}};
  for (const auto& [name, supported] : names) {
    const std::string path = copy("location_complete.jpg", name);
    helper_->obtainMetaDataFor(path, true);
    EXPECT_TRUE(flagged(path)) << name;
    EXPECT_EQ(sent(path), supported) << name;
  }
}

TEST_F(ExifToolHelperTest, SendsAFileOnceUntilItsValuesAreRemoved) {
  const std::string path = copy("location_complete.jpg", "a.jpg");
  helper_->obtainMetaDataFor(path, true);
  EXPECT_EQ(value(path, "XMPCity"), "Sydney");

  // Overwriting the file does not trigger a new read, because the path is already retrieved. Only
  // removeAllValues makes the next call read the new contents.
  copy("location_divergent_city.jpg", "a.jpg");
  helper_->obtainMetaDataFor(path, true);
  EXPECT_EQ(value(path, "XMPCity"), "Sydney");

  storage_->removeAllValues(path);
  helper_->obtainMetaDataFor(path, true);
  EXPECT_EQ(value(path, "XMPCity"), "Parramatta");
  EXPECT_EQ(value(path, "CityDivergent"), "1");
}

TEST_F(ExifToolHelperTest, UnsupportedFileIsMarkedAndNotTestedAgain) {
  // A name without an extension is flagged on the first call, so it is not examined again.
  const std::string path = copy("location_complete.jpg", "later");
  helper_->obtainMetaDataFor(path, true);
  EXPECT_TRUE(flagged(path));
  EXPECT_FALSE(sent(path));
}

TEST_F(ExifToolHelperTest, OnlyRegularFilesAreSent) {
  const std::string fifo = (dir_ / "pipe.jpg").string();
  // ASSERT, because the loop below needs the FIFO to exist.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder.jpg");
  const std::string missing = (dir_ / "missing.jpg").string();
  for (const std::string& path : {fifo, (dir_ / "folder.jpg").string(), missing}) {
    helper_->obtainMetaDataFor(path, true);
    EXPECT_TRUE(flagged(path)) << path;
    EXPECT_FALSE(sent(path)) << path;
  }
  const std::string link = (dir_ / "link.jpg").string();
  // A link to a regular file is followed and read like the file itself.
  fs::create_symlink(copy("location_complete.jpg", "target.jpg"), link);
  helper_->obtainMetaDataFor(link, true);
  EXPECT_EQ(value(link, "City"), "Sydney");
}

TEST_F(ExifToolHelperTest, PathWithLineFeedIsReadLikeAnyOtherAndBreaksNothing) {
  // A line feed inside the path must not split the request, and the file after it must still get
  // its own answer.
  const std::string odd = copy("location_complete.jpg", "two\nlines.jpg");
  helper_->obtainMetaDataFor(odd, true);
  EXPECT_TRUE(flagged(odd));
  EXPECT_EQ(value(odd, "City"), "Sydney");
  const std::string path = copy("location_divergent_city.jpg", "after.jpg");
  helper_->obtainMetaDataFor(path, true);
  EXPECT_EQ(value(path, "XMPCity"), "Parramatta");
}

TEST_F(ExifToolHelperTest, CallersOnSeveralThreadsEachGetTheirOwnValues) {
  std::vector<std::string> paths;
  for (int i = 0; i < 8; ++i) {
    // Odd indices use the divergent fixture, so each thread's file expects a different city from
    // its neighbour.
    paths.push_back(copy(i % 2 ? "location_divergent_city.jpg" : "location_complete.jpg", std::to_string(i) + ".jpg"));
  }
  std::vector<std::thread> threads;
  // path refers to an element of paths, which outlives the threads since they are joined below.
  for (const auto& path : paths) threads.emplace_back([&] { helper_->obtainMetaDataFor(path, true); });
  for (auto& thread : threads) thread.join();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(value(paths[i], "XMPCity"), i % 2 ? "Parramatta" : "Sydney") << paths[i];
}

TEST(ExifToolHelper, WhiteListsAtConstructionAndFileTypes) {
  MetadataStorage storage;
  // No script is given; only the lists and the extension check are exercised.
  ModernExifExtraction extraction(std::nullopt, ExifToolProcess::timeLimit(60), storage);
  ExifToolHelper helper(extraction, storage);
  EXPECT_EQ(helper.whiteList().size(), 40u);
  EXPECT_EQ(helper.whiteList().front(), "Composite:SubSecDateTimeOriginal");
  EXPECT_EQ(helper.whiteList().back(), "Country");
  // The raw list holds the three GPS keys with the "#" suffix, separate from the 40 ordinary
  // entries.
  EXPECT_EQ(helper.rawWhiteList(), (std::vector<std::string>{"GPSLatitude#", "GPSLongitude#", "GPSAltitude#"}));
  helper.appendToWhiteList("GeolocationCity");
  EXPECT_EQ(helper.whiteList().back(), "GeolocationCity");
  for (const char* extension : {"jpg", "JPG", "dvr-ms", "XMP", "3fr", "heic"}) {
    EXPECT_TRUE(ExifToolHelper::fileFormatSupported(extension)) << extension;
  }
  // Matching is exact apart from case: a trailing space, a longer name or an empty extension is
  // rejected.
  for (const char* extension : {"", "txt", "jpg ", "JPGX", "bak"}) {
    EXPECT_FALSE(ExifToolHelper::fileFormatSupported(extension)) << extension;
  }
}
