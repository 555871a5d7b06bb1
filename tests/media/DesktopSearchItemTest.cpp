/*
 * Checks the metadata that `DesktopSearchItem::create` reads from media files: photos, movies,
 * audio, WAVE files built byte by byte, and plain or non-regular paths. Each test copies or writes
 * a file into a per-process temporary folder, creates an item from its path and reads attributes
 * through `copyAttribute`. The `text` and `number` helpers flatten an attribute into a comparable
 * string or a double, so one expectation per attribute is enough. Dates are compared as Unix
 * seconds, with local-time values built through `mktime`.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/core/ExtendedAttributes.h"
#include "platform/core/FileAttributes.h"
#include "platform/media/DesktopSearchAttributes.h"
#include "platform/media/DesktopSearchItem.h"
#include "WaveChunks.h"

namespace attribute = pellora::platform::desktopSearchAttribute;
namespace fs = std::filesystem;
using pellora::platform::Date;
using pellora::platform::DesktopSearchItem;
using pellora::platform::ExtendedAttributes;
using pellora::platform::FileAttributes;

namespace {

// Builds the path of a fixture in the media folder under the `PELLORA_TEST_FIXTURES` root.
std::string fixture(const char* name) { return std::string(PELLORA_TEST_FIXTURES) + "/media/" + name; }

// The attribute as text: "#" before numbers, "[a;b;]" for lists, "@" before dates' Unix seconds.
std::string text(const DesktopSearchItem& item, std::string_view name) {
  // The checks run string, number, date, array, so a value is printed by the first form it has;
  // anything else prints "<other>".
  const auto value = item.copyAttribute(name);
  if (!value) return "<absent>";
  if (value->string()) return *value->string();
  if (value->number()) return "#" + value->number()->description();
  if (value->date()) return "@" + std::to_string(value->date()->unixSeconds());
  if (value->array()) {
    std::string joined = "[";
    // An array element that is not a string prints as "?", so a list holding a number cannot match
    // an expected list of text.
    for (const auto& element : *value->array()) joined += (element.string() ? *element.string() : "?") + ";";
    return joined + "]";
  }
  return "<other>";
}

// An absent or non-number attribute yields -1e300, which fails both the `EXPECT_NEAR` checks and
// the "greater than 0" checks.
double number(const DesktopSearchItem& item, std::string_view name) {
  const auto value = item.copyAttribute(name);
  return value && value->number() ? value->number()->doubleValue() : -1e300;
}

// Gives each test a fresh folder and works on copies, so extended attributes and writes never
// reach the shared fixtures.
class DesktopSearchItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files; `TearDown` removes the folder whatever the test did.
    folder = fs::temp_directory_path() / ("pellora-search-" + std::to_string(getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  // Overwrites an existing copy, so copying the same fixture twice does not throw.
  std::string copy(const char* name) {
    const auto target = folder / name;
    fs::copy_file(fixture(name), target, fs::copy_options::overwrite_existing);
    return target.string();
  }
  fs::path folder;
};

}  // namespace

TEST_F(DesktopSearchItemTest, PhotoAttributesFromItsMetadata) {
  const std::string path = copy("photo.jpg");
  const auto item = DesktopSearchItem::create(path);
  ASSERT_TRUE(item);
  EXPECT_EQ(text(*item, attribute::ContentType), "public.jpeg");
  EXPECT_EQ(text(*item, attribute::PixelWidth), "#64");
  EXPECT_EQ(text(*item, attribute::PixelHeight), "#48");
  // The pixel count is width times height: 64 × 48 = 3072.
  EXPECT_EQ(text(*item, attribute::PixelCount), "#3072");
  EXPECT_EQ(text(*item, attribute::ResolutionWidthDPI), "#300");
  EXPECT_EQ(text(*item, attribute::BitsPerSample), "#8");
  EXPECT_EQ(text(*item, attribute::ColorSpace), "RGB");
  EXPECT_EQ(text(*item, attribute::ProfileName), "Pellora Test RGB");
  EXPECT_EQ(text(*item, attribute::AcquisitionMake), "Pellora");
  EXPECT_EQ(text(*item, attribute::AcquisitionModel), "Test Camera");
  EXPECT_EQ(text(*item, attribute::LensModel), "Test Lens 35mm");
  EXPECT_EQ(text(*item, attribute::FNumber), "#2.8");
  EXPECT_EQ(text(*item, attribute::ExposureTimeSeconds), "#0.008");
  EXPECT_EQ(text(*item, attribute::ExposureProgram), "#2");
  EXPECT_EQ(text(*item, attribute::ISOSpeed), "#200");
  EXPECT_EQ(text(*item, attribute::FocalLength), "#35");
  EXPECT_EQ(text(*item, attribute::EXIFVersion), "2.3.2");
  EXPECT_EQ(text(*item, attribute::EXIFGPSVersion), "2.3.0.0");
  // Coordinates are matched within 1e-9 instead of by text, as their decimal form is not compared.
  EXPECT_NEAR(number(*item, attribute::Latitude), -22.9519, 1e-9);
  EXPECT_NEAR(number(*item, attribute::Longitude), -43.2105, 1e-9);
  EXPECT_EQ(text(*item, attribute::Altitude), "#710");
  EXPECT_EQ(text(*item, attribute::ImageDirection), "#123.5");
  EXPECT_EQ(text(*item, attribute::Title), "Test Title");
  EXPECT_EQ(text(*item, attribute::Headline), "Test Headline");
  EXPECT_EQ(text(*item, attribute::Keywords), "[alpha;beta;]");
  EXPECT_EQ(text(*item, attribute::Authors), "[Ada Lovelace;]");
  EXPECT_EQ(text(*item, attribute::Copyright), "(c) Pellora");
  EXPECT_EQ(text(*item, attribute::Instructions), "Handle with care");
  EXPECT_EQ(text(*item, attribute::City), "Rio de Janeiro");
  EXPECT_EQ(text(*item, attribute::StateOrProvince), "RJ");
  EXPECT_EQ(text(*item, attribute::Country), "Brazil");
  EXPECT_EQ(text(*item, attribute::NamedLocation), "Corcovado");
  // A still image has no duration, and no date-added attribute is produced here.
  EXPECT_EQ(text(*item, attribute::DurationSeconds), "<absent>");
  EXPECT_EQ(text(*item, attribute::DateAdded), "<absent>");

  // Taken 2023-05-17 14:30:12.25 at +02:00: the offset and the sub-seconds count.
  EXPECT_EQ(item->copyAttribute(attribute::ContentCreationDate)->date()->unixSeconds(), 1684326612.25);
  const auto file = FileAttributes::read(path);
  // The modification date is compared with the copy's own file attributes, so it follows the file
  // system rather than a date in the metadata.
  EXPECT_EQ(*item->copyAttribute(attribute::ContentModificationDate)->date(), file->modificationDate);
}

TEST_F(DesktopSearchItemTest, MovieAttributesFromItsContainer) {
  const auto item = DesktopSearchItem::create(copy("movie.mov"));
  ASSERT_TRUE(item);
  EXPECT_EQ(text(*item, attribute::ContentType), "com.apple.quicktime-movie");
  EXPECT_NEAR(number(*item, attribute::DurationSeconds), 1.0, 0.1);
  EXPECT_EQ(text(*item, attribute::Codecs), "[H.264;AAC;]");
  EXPECT_EQ(text(*item, attribute::MediaTypes), "[Video;Sound;]");
  EXPECT_EQ(text(*item, attribute::PixelWidth), "#64");
  EXPECT_EQ(text(*item, attribute::PixelHeight), "#48");
  EXPECT_GT(number(*item, attribute::VideoBitRate), 0);
  EXPECT_GT(number(*item, attribute::AudioBitRate), 0);
  // The total must exceed the video rate alone, since the audio rate adds to it.
  EXPECT_GT(number(*item, attribute::TotalBitRate), number(*item, attribute::VideoBitRate));
  EXPECT_EQ(text(*item, attribute::Title), "Movie Title");
  EXPECT_EQ(item->copyAttribute(attribute::ContentCreationDate)->date()->unixSeconds(), 1684326612.0);
}

TEST_F(DesktopSearchItemTest, AudioAttributes) {
  const auto item = DesktopSearchItem::create(copy("audio.m4a"));
  ASSERT_TRUE(item);
  EXPECT_EQ(text(*item, attribute::ContentType), "com.apple.m4a-audio");
  EXPECT_EQ(text(*item, attribute::Album), "M4A Album");
  EXPECT_EQ(text(*item, attribute::Authors), "[M4A Artist;]");
  EXPECT_EQ(text(*item, attribute::MediaTypes), "[Sound;]");
  EXPECT_NEAR(number(*item, attribute::DurationSeconds), 0.5, 0.1);

  // A second, separate file in the same test; its duration is matched within 0.05 seconds.
  const auto mp3 = DesktopSearchItem::create(copy("tag_v23.mp3"));
  ASSERT_TRUE(mp3);
  EXPECT_EQ(text(*mp3, attribute::ContentType), "public.mp3");
  EXPECT_EQ(text(*mp3, attribute::Title), "Title v2.3 \xC3\xBC");
  EXPECT_EQ(text(*mp3, attribute::Codecs), "[MPEG Layer 3;]");
  EXPECT_NEAR(number(*mp3, attribute::DurationSeconds), 0.57, 0.05);
  EXPECT_EQ(text(*mp3, attribute::AudioBitRate), "#32000");
}

// Its reader hands the origination date and time over as two tags, "date" and "creation_time"; they
// are the local time of the recording.
TEST_F(DesktopSearchItemTest, ABroadcastWavesOriginationIsItsContentCreationDate) {
  const auto item = DesktopSearchItem::create(copy("broadcast.wav"));
  ASSERT_TRUE(item);
  // `tm_mon` counts from zero, so 7 is August; `tm_isdst` -1 lets `mktime` decide daylight saving,
  // giving the local-time reading.
  std::tm recorded{};
  recorded.tm_year = 2005 - 1900;
  recorded.tm_mon = 7;
  recorded.tm_mday = 8;
  recorded.tm_hour = 16;
  recorded.tm_min = 23;
  recorded.tm_sec = 35;
  recorded.tm_isdst = -1;
  const auto created = item->copyAttribute(attribute::ContentCreationDate);
  ASSERT_TRUE(created && created->date());
  EXPECT_EQ(created->date()->unixSeconds(), static_cast<double>(std::mktime(&recorded)));
}

// Turns a calendar date with a 1-based month into Unix seconds in the local time zone, as `mktime`
// reads it.
static double localSeconds(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return static_cast<double>(std::mktime(&local));
}

// The INFO list's creation date, with the exif list's time where the file holds one (ExifTool's
// RIFF DateCreated and TimeCreated, read together as its Composite DateTimeOriginal); a Broadcast
// Wave origination comes first; stated sizes that run past their list are not read.
TEST_F(DesktopSearchItemTest, AWavesOwnCreationDateIsItsContentCreationDate) {
  using namespace pellora::testing::wave;
  // One expected value with the exif time joined to the INFO date, and one for the date alone at
  // local midnight.
  const double withTime = localSeconds(2005, 8, 8, 16, 23, 35), dayOnly = localSeconds(2005, 8, 8, 0, 0, 0);
  // The cases cover a date with a trailing NUL, chunks placed after the samples, a time inside the
  // INFO text itself, a Broadcast Wave date and time written with no separator that wins over
  // INFO, an unreadable exif time that leaves the day only, an unparseable date, and an ICRD chunk
  // whose size bytes (offsets 4 to 7 in a RIFF chunk) are rewritten.
  const struct {
    const char* name;
    std::string chunks;
    double expected;  // 0: not the stated date (the file's own time)
  } cases[] = {
      {"info-and-exif.wav", info(std::string("2005-08-08\0", 11)) + exif(std::string("16:23:35\0", 9)) + samples(), withTime},
      {"after-samples.wav", samples() + exif("16:23:35") + info("2005-08-08"), withTime},
      {"info-alone.wav", info(std::string("2005-08-08\0", 11)) + samples(), dayOnly},
      {"info-with-time.wav", info("2005-08-08 16:23:35") + samples(), withTime},
      {"bext-first.wav", bext("2001-02-0304:05:06") + info("2005-08-08") + exif("16:23:35") + samples(),
       localSeconds(2001, 2, 3, 4, 5, 6)},
      {"time-is-no-time.wav", info("2005-08-08") + exif("later") + samples(), dayOnly},
      {"no-date.wav", info("someday") + samples(), 0},
      {"overrun.wav", chunk("LIST", "INFO" + chunk("ICRD", "2005-08-08").replace(4, 1, "\x7f")) + samples(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = folder / c.name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // `create` reads the file.
    std::ofstream(path, std::ios::binary) << wave(c.chunks);
    const auto item = DesktopSearchItem::create(path.string());
    ASSERT_TRUE(item);
    const auto created = item->copyAttribute(attribute::ContentCreationDate);
    ASSERT_TRUE(created && created->date());
    // With no readable stated date, the creation date falls back to the freshly written file's own
    // time, so it is only checked to be recent.
    if (c.expected != 0) {
      EXPECT_EQ(created->date()->unixSeconds(), c.expected);
    } else {
      EXPECT_GT(created->date()->unixSeconds(), localSeconds(2020, 1, 1, 0, 0, 0));
    }
  }
}

// A PNG with no capture date takes its content creation date from the file's birth time, but only
// where the file system reports one.
TEST_F(DesktopSearchItemTest, BirthTimeWithoutCaptureDateAndExtendedAttributes) {
  const std::string path = copy("alpha.png");
  const auto file = FileAttributes::read(path);
  const auto item = DesktopSearchItem::create(path);
  ASSERT_TRUE(item);
  // Without a reported birth time the attribute must be absent, not filled from another date.
  if (file->creationDate) {
    EXPECT_EQ(*item->copyAttribute(attribute::ContentCreationDate)->date(), *file->creationDate);
  } else {
    EXPECT_FALSE(item->copyAttribute(attribute::ContentCreationDate));
  }
  EXPECT_EQ(text(*item, attribute::WhereFroms), "<absent>");
  // `WhereFroms` and `Comment` come from the `user.xdg.origin.url` and `user.xdg.comment`
  // attributes; a file system that refuses user attributes skips the rest.
  if (!ExtendedAttributes::set(path, "user.xdg.origin.url", "https://example.org/a.png") ||
      !ExtendedAttributes::set(path, "user.xdg.comment", "A comment")) {
    GTEST_SKIP() << "this file system keeps no user extended attributes";
  }
  const auto tagged = DesktopSearchItem::create(path);
  EXPECT_EQ(text(*tagged, attribute::WhereFroms), "[https://example.org/a.png;]");
  EXPECT_EQ(text(*tagged, attribute::Comment), "A comment");
}

// `create` refuses anything but a regular file, whatever its extension suggests.
TEST_F(DesktopSearchItemTest, OnlyRegularFiles) {
  const std::string fifo = (folder / "pipe.mov").string();
  // The FIFO carries a movie extension; opening it for reading would block with no writer, so it
  // must be rejected by its type before any read.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(DesktopSearchItem::create(fifo));
  EXPECT_FALSE(DesktopSearchItem::create(folder.string()));
  EXPECT_FALSE(DesktopSearchItem::create((folder / "missing").string()));
  const auto text = folder / "notes.txt";
  { std::FILE* f = std::fopen(text.c_str(), "w"); std::fputs("plain words\n", f); std::fclose(f); }
  const auto item = DesktopSearchItem::create(text.string());
  ASSERT_TRUE(item);
  // `::text` names the helper, because the local path variable `text` hides it inside this test.
  EXPECT_EQ(::text(*item, attribute::ContentType), "public.plain-text");
  EXPECT_EQ(::text(*item, attribute::PixelWidth), "<absent>");
}
