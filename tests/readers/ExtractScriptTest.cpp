// The real extract script on the fixtures, through its client and the parser.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../core/TempDir.h"
#include "../location/ExifToolReadBack.h"
#include "../media/WaveChunks.h"
#include "platform/core/Base64.h"
#include "platform/core/Resources.h"
#include "readers/ExifToolTagLists.h"
#include "readers/ExtractExchange.h"
#include "readers/ExtractOutputParser.h"
#include "readers/ModernExifExtraction.h"

using namespace pellora;

namespace {
const std::string fixtures = PELLORA_TEST_FIXTURES;

// One script for the whole suite, started with the program's lists and geolocation on.
class ExtractScript : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { client_ = makeClient(); }
  static void TearDownTestSuite() { client_.reset(); }

  static std::unique_ptr<ModernExifExtraction> makeClient() {
    const auto script = platform::resourcePath("extract", "pl");
    auto client = std::make_unique<ModernExifExtraction>(script ? std::optional(script->string()) : std::nullopt);
    auto whiteList = ExifToolTagLists::initialWhiteList();
    for (auto& tag : ExifToolTagLists::additionalWhiteList()) whiteList.push_back(tag);
    client->setListsIfEmpty(whiteList, ExifToolTagLists::initialRawWhiteList());
    return client;
  }

  // The values of the answer by "group:key", ungrouped keys without a group.
  static std::map<std::string, std::string> read(const std::string& path, ModernExifExtraction& client = *client_,
                                                 bool geolocation = true) {
    std::map<std::string, std::string> values;
    ExtractOutputParser::parse(client.answerFor(path, geolocation),
                               [&](std::string_view group, std::string_view key, std::string_view value) {
                                 const bool generic = group == ExtractExchange::genericGroup;
                                 values[(generic ? "" : std::string(group) + ":") + std::string(key)] = value;
                               });
    return values;
  }
  static std::map<std::string, std::string> fixture(const std::string& name) { return read(fixtures + "/" + name); }

  static std::string flags(const std::map<std::string, std::string>& values) {
    std::string text;
    for (const char* flag : {"XMPPresent", "CityDivergent", "CountryDivergent", "StateDivergent",
                             "SublocationDivergent", "GPSDivergent"}) {
      text += values.contains(flag) ? values.at(flag) : "-";
    }
    return text;
  }

  static inline std::unique_ptr<ModernExifExtraction> client_;
};
}  // namespace

TEST_F(ExtractScript, CompleteLocationWithAgreeingCopies) {
  const auto values = fixture("location_complete.jpg");
  const std::map<std::string, std::string> expected{
      {"City", "Sydney"}, {"Province-State", "New South Wales"}, {"Sub-location", "Circular Quay"},
      {"Country", "Australia"}, {"XMPCity", "Sydney"}, {"XMPState", "New South Wales"},
      {"XMPLocation", "Circular Quay"}, {"XMPCountry", "Australia"}, {"GPSLatitude#", "-33.8568"},
      {"GPSLongitude#", "151.2153"}, {"GPSAltitude#", "12.5"}, {"XMPGPSLatitude#", "-33.8568"},
      {"XMPGPSLongitude#", "151.2153"}, {"GPSLatitudeRef", "South"}, {"GPSLongitudeRef", "East"},
      {"ImageWidth", "16"}};
  for (const auto& [key, value] : expected) EXPECT_EQ(values.contains(key) ? values.at(key) : "(none)", value) << key;
  EXPECT_EQ(flags(values), "100000");
}

TEST_F(ExtractScript, DivergenceFlagsFollowTheCopies) {
  const std::map<std::string, std::string> expected{
      {"location_complete.jpg", "100000"},
      {"location_divergent_city.jpg", "110000"},
      {"location_divergent_all.jpg", "111111"},
      {"location_gps_off_1e-4.jpg", "100001"},
      {"location_gps_off_1e-7.jpg", "100000"},
      {"location_iptc_truncated.jpg", "100000"},  // IPTC holds the first 32 bytes of the XMP city
      {"xmp_gps_only.png", "100000"},
      {"quicktime_gps.mov", "000000"},
      {"copyright_injection.jpg", "000000"},
  };
  for (const auto& [name, flagStates] : expected) EXPECT_EQ(flags(fixture(name)), flagStates) << name;
}

TEST_F(ExtractScript, AnIPTCCopyCutOnACharactersBoundaryAgreesWithItsWholeXMPCopy) {
  auto repeated = [](const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
  };
  const std::string whole = "a" + repeated("Ł", 17);  // 35 bytes
  const struct {
    std::string iptc;
    std::string flag;
  } cases[] = {
      {"a" + repeated("Ł", 15), "0"},  // 31 bytes: the next letter would overrun the 32
      {"a" + repeated("Ł", 14), "1"},  // 29 bytes: shorter than what fits
      {"b" + repeated("Ł", 15), "1"},  // fits, but another text
  };
  pellora::testing::TempDir folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iptc);
    const auto path = (folder / "cut.jpg").string();
    std::filesystem::remove(path);
    pellora::testing::run(pellora::testing::exiftool(), {"-q", "-all=", "-IPTC:CodedCharacterSet=UTF8", "-IPTC:City=" + c.iptc,
                                       "-XMP-photoshop:City=" + whole, "-o", path, fixtures + "/media/photo.jpg"});
    const auto values = read(path);
    ASSERT_EQ(values.contains("City") ? values.at("City") : "(none)", c.iptc);
    EXPECT_EQ(values.at("CityDivergent"), c.flag);
  }
}

// A location field that IPTC lacks is read from its XMP copy: files that take no IPTC keep their
// location in XMP alone. Where both copies are there IPTC's is read, and a disagreement is flagged.
// The XMP copy is read as the Metadata Working Group's readers read it: the first location shown,
// else XMP-photoshop or Iptc4xmpCore. The IPTC copy alone comes under its own key.
TEST_F(ExtractScript, ALocationFieldWithoutIPTCIsReadFromItsXMPCopy) {
  const std::vector<std::string> kyotoInXMP{"-XMP-photoshop:City=Kyoto", "-XMP-photoshop:State=Kyoto Prefecture",
                                            "-XMP-photoshop:Country=Japan", "-XMP-iptcCore:Location=Gion"};
  const struct {
    const char* source;  // under media/
    const char* copy;
    std::vector<std::string> tags;
    std::map<std::string, std::string> expected;  // "(none)" for an absent key
  } cases[] = {
      {"photo.jpg", "xmp_only.jpg", {"-all=", "-XMP-photoshop:City=Kingston"},
       {{"City", "Kingston"}, {"Country", "(none)"}, {"XMPCity", "Kingston"}, {"IPTCCity", "(none)"},
        {"CityDivergent", "0"}}},
      {"photo.heic", "xmp_only.heic", kyotoInXMP,
       {{"City", "Kyoto"}, {"Province-State", "Kyoto Prefecture"}, {"Country", "Japan"}, {"Sub-location", "Gion"}}},
      {"movie.mov", "xmp_only.mov", kyotoInXMP,
       {{"City", "Kyoto"}, {"Province-State", "Kyoto Prefecture"}, {"Country", "Japan"}, {"Sub-location", "Gion"}}},
      {"photo.jpg", "agreeing.jpg", {"-all=", "-IPTC:City=Kyoto", "-XMP-photoshop:City=Kyoto"},
       {{"City", "Kyoto"}, {"XMPCity", "Kyoto"}, {"CityDivergent", "0"}}},
      {"photo.jpg", "differing.jpg", {"-all=", "-IPTC:City=Osaka", "-XMP-photoshop:City=Kyoto"},
       {{"City", "Osaka"}, {"IPTCCity", "Osaka"}, {"XMPCity", "Kyoto"}, {"CityDivergent", "1"}}},
      {"photo.heic", "shown_only.heic", {"-XMP:all=", "-LocationShownCity=Sevilla", "-LocationShownCountryName=España"},
       {{"City", "Sevilla"}, {"Country", "España"}, {"XMPCity", "Sevilla"}, {"IPTCCity", "(none)"}}},
      {"photo.jpg", "shown_differs.jpg", {"-all=", "-IPTC:City=Oslo", "-XMP-photoshop:City=Oslo", "-LocationShownCity=Bergen"},
       {{"City", "Oslo"}, {"IPTCCity", "Oslo"}, {"XMPCity", "Bergen"}, {"CityDivergent", "1"}}},
      {"photo.jpg", "shown_agrees.jpg", {"-all=", "-IPTC:City=Oslo", "-XMP-photoshop:City=Bergen", "-LocationShownCity=Oslo"},
       {{"City", "Oslo"}, {"XMPCity", "Oslo"}, {"CityDivergent", "1"}}},  // the older XMP copy still differs
      {"photo.jpg", "two_shown.jpg", {"-all=", "-IPTC:City=Berlin",
        "-XMP-iptcExt:LocationShown=[{City=Berlin,CountryName=Germany},{City=Paris,CountryName=France}]"},
       {{"City", "Berlin"}, {"XMPCity", "Berlin"}, {"CityDivergent", "0"}, {"Country", "Germany"},
        {"XMPCountry", "Germany"}, {"IPTCCountry", "(none)"}}},
      {"photo.jpg", "mixed.jpg", {"-all=", "-IPTC:City=Osaka", "-IPTC:Province-State= ", "-XMP-photoshop:State=Kansai",
                                  "-XMP-photoshop:Country=Japan"},
       {{"City", "Osaka"}, {"Province-State", "Kansai"}, {"Country", "Japan"}, {"StateDivergent", "0"}}},
  };
  pellora::testing::TempDir folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.copy);
    const auto path = (folder / c.copy).string();
    auto arguments = c.tags;
    arguments.insert(arguments.begin(), "-q");
    arguments.insert(arguments.end(), {"-o", path, fixtures + "/media/" + c.source});
    pellora::testing::run(pellora::testing::exiftool(), arguments);
    const auto values = read(path);
    ASSERT_TRUE(values.contains("XMPPresent"));
    for (const auto& [key, value] : c.expected) {
      EXPECT_EQ(values.contains(key) ? values.at(key) : "(none)", value) << key;
    }
  }
}

TEST_F(ExtractScript, CoordinatesFromXmpOnlyAndFromQuickTime) {
  const auto png = fixture("xmp_gps_only.png");
  EXPECT_EQ(png.at("GPSLatitude#"), "40.6782");
  EXPECT_EQ(png.at("GPSLongitude#"), "-73.9442");
  EXPECT_FALSE(png.contains("City"));
  // Bushwick is a section of a populated place in Kings County.
  EXPECT_EQ(png.at("GeolocationFeatureCode"), "PPLX");
  EXPECT_EQ(png.at("computedCity"), "Kings");
  EXPECT_EQ(png.at("computedSublocation"), "Bushwick");

  const auto mov = fixture("quicktime_gps.mov");
  EXPECT_EQ(mov.at("GPSLatitude#"), "48.8584");
  EXPECT_EQ(mov.at("GPSLongitude#"), "2.2945");
  EXPECT_FALSE(mov.contains("GPSLatitudeRef"));
  EXPECT_EQ(mov.at("GeolocationRegion"), "\xC3\x8Ele-de-France");
  EXPECT_EQ(mov.at("computedCity"), mov.at("GeolocationCity"));
}

// A movie's position comes from QuickTime's own coordinates, which hold what was written, before
// its 3GPP location, which keeps a 65536th of a degree (139.7454 reads as 139.74541 there): a batch
// given one position reads as one. A movie with a 3GPP location alone reads it, and the 3GPP
// altitude still counts where the coordinates have none.
TEST_F(ExtractScript, AMoviesPositionIsReadFromItsQuickTimeCoordinatesBeforeIts3GPPLocation) {
  const auto alone = fixture("media/location_3gpp.mp4");
  EXPECT_EQ(alone.at("GPSLatitude#"), "51.50739");
  EXPECT_EQ(alone.at("GPSLongitude#"), "-0.12779");

  pellora::testing::TempDir folder;
  const auto path = (folder / "tokyo.mp4").string();
  std::filesystem::copy_file(fixtures + "/media/location_3gpp.mp4", path);
  const auto script = platform::resourcePath("set_tag", "pl");
  ASSERT_TRUE(script.has_value());
  int status = -1;
  const auto output =
      pellora::testing::run(script->string(), {path, "<none>", "GPSLatitude#", platform::base64Encoded("35.6586"),
                                               "GPSLongitude#", platform::base64Encoded("139.7454")},
                            &status);
  ASSERT_EQ(status, 0) << output;
  const auto written = pellora::testing::tags(path);
  ASSERT_NE(pellora::testing::value(written, "UserData:LocationInformation").find("Lon=139.74541"), std::string::npos)
      << "the 3GPP copy no longer shows its rounding";
  const auto values = read(path);
  EXPECT_EQ(values.at("GPSLatitude#"), "35.6586");
  EXPECT_EQ(values.at("GPSLongitude#"), "139.7454");
  EXPECT_EQ(values.at("GPSLongitude"), "139 deg 44' 43.44\" E");
  EXPECT_EQ(values.at("GPSAltitude#"), "0");
}

// The proposed sub-location, city, province and country follow the position read, whatever its
// copy: a movie whose only position is a 3GPP location gets those of a JPEG or a movie with QuickTime
// coordinates at that point, also when it holds a city name elsewhere.
TEST_F(ExtractScript, ProposalsFollowThePositionReadWhateverItsCopy) {
  pellora::testing::TempDir folder;
  const auto copyWritten = [&](const std::string& fixture, const std::string& name, const std::vector<std::string>& tags) {
    const auto path = (folder / name).string();
    std::filesystem::copy_file(fixtures + "/" + fixture, path);
    if (tags.empty()) return path;
    std::vector<std::string> arguments{"-q", "-q", "-overwrite_original"};
    arguments.insert(arguments.end(), tags.begin(), tags.end());
    arguments.push_back(path);
    int status = -1;
    EXPECT_EQ(pellora::testing::run(pellora::testing::exiftool(), arguments, &status), "");
    EXPECT_EQ(status, 0);
    return path;
  };
  // The 3GPP fixture's point (London), as that copy keeps it.
  const std::string latitude = "51.50739", longitude = "-0.12779";
  const auto photo = read(copyWritten("media/photo.jpg", "a.jpg",
                                      {"-EXIF:GPSLatitude=" + latitude, "-EXIF:GPSLatitudeRef=N",
                                       "-EXIF:GPSLongitude=" + longitude, "-EXIF:GPSLongitudeRef=W"}));
  ASSERT_EQ(photo.at("GeolocationCity"), "London");
  const std::vector<std::pair<std::string, std::string>> movies = {
      {"QuickTime coordinates", copyWritten("media/clip.mp4", "keys.mp4",
                                            {"-Keys:GPSCoordinates=" + latitude + ", " + longitude})},
      {"3GPP location alone", copyWritten("media/location_3gpp.mp4", "3gpp.mp4", {})},
      {"3GPP location beside a city name",
       copyWritten("media/location_3gpp.mp4", "3gpp-paris.mp4", {"-XMP-photoshop:City=Paris"})},
  };
  for (const auto& [what, path] : movies) {
    SCOPED_TRACE(what);
    const auto movie = read(path);
    EXPECT_EQ(movie.at("GPSLatitude#"), latitude);
    for (const char* key : {"computedSublocation", "computedCity", "GeolocationRegion", "GeolocationCountry"}) {
      EXPECT_EQ(movie.contains(key) ? movie.at(key) : "(none)", photo.contains(key) ? photo.at(key) : "(none)") << key;
    }
  }
}

// A hemisphere reference goes with the number beside it, read from the same copy: never from an XMP
// copy of the other hemisphere (ExifTool works its own reference out of XMP whenever there is XMP).
TEST_F(ExtractScript, EachHemisphereReferenceGoesWithTheNumberBesideIt) {
  struct Case {
    const char* what;
    const char* fixture;
    std::vector<std::string> tags;
    std::map<std::string, std::string> expected;
  };
  const std::vector<Case> cases = {
      {"EXIF north-east beside a south-west XMP copy", "media/photo.jpg",
       {"-GPS:GPSLatitude=30.1", "-GPS:GPSLatitudeRef=N", "-GPS:GPSLongitude=20.2", "-GPS:GPSLongitudeRef=E",
        "-XMP:GPSLatitude=-33.5", "-XMP:GPSLongitude=-70.1"},
       {{"GPSLatitude#", "30.1"}, {"GPSLatitudeRef", "North"}, {"GPSLongitude#", "20.2"}, {"GPSLongitudeRef", "East"}}},
      {"EXIF south-west beside a north-east XMP copy", "media/photo.jpg",
       {"-GPS:GPSLatitude=30.1", "-GPS:GPSLatitudeRef=S", "-GPS:GPSLongitude=20.2", "-GPS:GPSLongitudeRef=W",
        "-XMP:GPSLatitude=33.5", "-XMP:GPSLongitude=70.1"},
       {{"GPSLatitude#", "-30.1"}, {"GPSLatitudeRef", "South"}, {"GPSLongitude#", "-20.2"}, {"GPSLongitudeRef", "West"}}},
      {"EXIF on the equator, south", "media/photo.jpg",
       {"-GPS:GPSLatitude=0", "-GPS:GPSLatitudeRef=S", "-GPS:GPSLongitude=1", "-GPS:GPSLongitudeRef=W"},
       {{"GPSLatitude#", "0"}, {"GPSLatitudeRef", "South"}, {"GPSLongitude#", "-1"}, {"GPSLongitudeRef", "West"}}},
      {"XMP alone", "media/photo.jpg", {"-GPS:all=", "-XMP:GPSLatitude=-33.5", "-XMP:GPSLongitude=70.1"},
       {{"GPSLatitude#", "-33.5"}, {"GPSLatitudeRef", "South"}, {"GPSLongitude#", "70.1"}, {"GPSLongitudeRef", "East"}}},
      {"QuickTime coordinates beside a south-west XMP copy", "media/clip.mp4",
       {"-Keys:GPSCoordinates=30.1, 20.2", "-XMP:GPSLatitude=-33.5", "-XMP:GPSLongitude=-70.1"},
       {{"GPSLatitude#", "30.1"}, {"GPSLatitudeRef", "(none)"}, {"GPSLongitude#", "20.2"}, {"GPSLongitudeRef", "(none)"}}},
  };
  pellora::testing::TempDir folder;
  int count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = (folder / (std::to_string(++count) + std::filesystem::path(c.fixture).extension().string())).string();
    std::filesystem::copy_file(fixtures + "/" + c.fixture, path);
    std::vector<std::string> arguments{"-q", "-q", "-overwrite_original"};
    arguments.insert(arguments.end(), c.tags.begin(), c.tags.end());
    arguments.push_back(path);
    int status = -1;
    ASSERT_EQ(pellora::testing::run(pellora::testing::exiftool(), arguments, &status), "");
    ASSERT_EQ(status, 0);
    const auto values = read(path);
    for (const auto& [key, value] : c.expected) {
      EXPECT_EQ(values.contains(key) ? values.at(key) : "(none)", value) << key;
    }
  }
}

TEST_F(ExtractScript, ForgedKeysAndMarkerInAValueStoreNothingForged) {
  const auto values = fixture("copyright_injection.jpg");
  EXPECT_EQ(values.at("City"), "Real");
  EXPECT_FALSE(values.contains("GPSLatitude#"));
  EXPECT_EQ(values.at("Copyright"),
            "Line one\n{extracted-key}:City\nForged City\n\n{extracted-key}:GPSLatitude#\n1.5\nlast line");
  std::size_t keys = 0;
  for (const auto& [key, value] : values) keys += key == "City" || key == "Copyright" || key == "ImageWidth";
  EXPECT_EQ(keys, 3u);
  // The answer ended where it should: the next file is read in step.
  EXPECT_EQ(fixture("location_complete.jpg").at("City"), "Sydney");
}

TEST_F(ExtractScript, BytesThatAreNotUtf8NeitherForgeKeysNorGarbleOtherValues) {
  // A surrogate pair in CESU-8 beside lines that begin with "Å" and the key prefix.
  const auto injected = fixture("cesu8_injection.jpg");
  EXPECT_EQ(injected.at("City"), "Real");
  for (const char* key : {"Country", "Province-State", "GPSLatitude#", "GPSLongitude#", "GPSLatitudeRef",
                          "GPSLongitudeRef"}) {
    EXPECT_FALSE(injected.contains(key)) << key << " = " << injected.at(key);
  }
  EXPECT_EQ(injected.at("XMPCity").substr(0, 2 + 16), "\xC3\x85{extracted-key}:");

  // An innocent emoji in CESU-8 leaves the other texts as they are.
  const auto emoji = fixture("cesu8_emoji.jpg");
  EXPECT_EQ(emoji.at("XMPCity"), "Z\xC3\xBCrich");
  EXPECT_EQ(emoji.at("Copyright").substr(0, 6), "smile ");
}

TEST_F(ExtractScript, EmptyGpsReferencesAreAbsent) {
  const auto values = fixture("gps_empty_references.jpg");
  EXPECT_EQ(values.at("GPSLatitude#"), "1.5");
  EXPECT_FALSE(values.contains("GPSLatitudeRef")) << values.at("GPSLatitudeRef");
  EXPECT_FALSE(values.contains("GPSLongitudeRef")) << values.at("GPSLongitudeRef");
  EXPECT_EQ(fixture("location_complete.jpg").at("GPSLatitudeRef"), "South");
}

// A WAV's RIFF INFO date and its exif list's time, NUL-padded as a text field may be, read as one
// date and time, as ExifTool reads them (its Composite DateTimeOriginal); the date alone makes none.
TEST_F(ExtractScript, AWavesInfoDateAndExifTimeAreItsDateTimeOriginal) {
  using namespace pellora::testing::wave;
  pellora::testing::TempDir dir;
  const auto both = dir / "both.wav", alone = dir / "alone.wav";
  std::ofstream(both, std::ios::binary)
      << wave(info(std::string("2005-08-08\0", 11)) + exif(std::string("16:23:35\0", 9)) + samples());
  std::ofstream(alone, std::ios::binary) << wave(info("2005-08-08") + samples());
  const auto values = read(both.string());
  ASSERT_TRUE(values.contains("DateTimeOriginal"));
  EXPECT_EQ(values.at("DateTimeOriginal"), "2005:08:08 16:23:35");
  EXPECT_FALSE(read(alone.string()).contains("DateTimeOriginal"));
}

TEST_F(ExtractScript, UnreadableFilesAreAnsweredWithTheMarkerAlone) {
  pellora::testing::TempDir dir;
  const std::string fifo = (dir / "pipe.jpg").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string marker = "{extracted-key}:" + std::string(ExtractExchange::endMarker);
  for (const std::string& path : {fixtures + "/missing.jpg", fixtures, fifo}) {
    EXPECT_EQ(client_->answerFor(path, true), marker) << path;
  }
  EXPECT_EQ(fixture("location_complete.jpg").at("City"), "Sydney");
}

TEST_F(ExtractScript, GeolocationOffAsksForNoGeolocationTags) {
  auto client = makeClient();
  const auto values = read(fixtures + "/xmp_gps_only.png", *client, false);
  EXPECT_EQ(values.at("GPSLatitude#"), "40.6782");
  for (const auto& [key, value] : values) EXPECT_EQ(key.find("eolocation"), std::string::npos) << key;
  EXPECT_FALSE(values.contains("computedCity"));
}

// A name the file system holds as bytes that are not UTF-8 (Latin-1 here) is read under that name.
TEST_F(ExtractScript, AFileNamedInBytesThatAreNotUtf8IsRead) {
  pellora::testing::TempDir dir;
  const auto path = dir / "Sydney \xE9t\xE9 \xFF.jpg";
  std::filesystem::copy_file(fixtures + "/location_complete.jpg", path);
  const auto values = read(path.string());
  EXPECT_EQ(values.contains("City") ? values.at("City") : "(none)", "Sydney");
  EXPECT_EQ(values.contains("GPSLatitude#") ? values.at("GPSLatitude#") : "(none)", "-33.8568");
}
