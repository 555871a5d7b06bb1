// The real write script on copies of real media files, read back with ExifTool.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstring>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <tuple>
#include <thread>
#include <vector>

#include "../core/TempDir.h"
#include "ExifToolReadBack.h"
#include "location/ExifWriteManager.h"
#include "location/InterruptedWriteRecovery.h"
#include "platform/core/Base64.h"
#include "platform/core/ExtendedAttributes.h"
#include "platform/core/FileAttributes.h"
#include "platform/core/Process.h"
#include "platform/core/Resources.h"

using namespace pellora;
using namespace pellora::testing;
namespace fs = std::filesystem;

namespace {
const fs::path media = fs::path(PELLORA_TEST_FIXTURES) / "media";

std::string script() { return (platform::resourcesDirectory() / "set_tag.pl").string(); }

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Starts the script on `path`, held (until killed) at `point` once it gets there: "temporary"
// (checked, no marker yet), "marker" (marked, copy not begun) or "copy" (half copied).
std::unique_ptr<platform::Process> startHeld(const std::string& path, const std::vector<std::string>& pairs,
                                             const std::string& point, const fs::path& signal) {
  auto environment = platform::Process::currentEnvironment();
  environment["PELLORA_SET_TAG_TEST_HOLD"] = signal.string();
  environment["PELLORA_SET_TAG_TEST_HOLD_AT"] = point;
  platform::Process::Options options;
  options.executable = script();
  options.arguments = ExifWriteManager::scriptArguments(path, pairs);
  options.environment = environment;
  options.output = platform::Process::Output::discard;
  auto process = platform::Process::launch(options);
  while (process && !fs::exists(signal) && process->isRunning()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return process;
}

// The hidden copies and markers of writes in the folder.
std::vector<fs::path> leftovers(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".pellora-") != std::string::npos) found.push_back(entry.path());
  }
  return found;
}

// Runs one of the script's own functions on the arguments, one result line each: the script is
// loaded without writing anything (its run ends at once, for want of arguments).
std::string scriptFunction(const std::string& function, const std::vector<std::string>& arguments) {
  const std::string loader = R"(
    BEGIN { *CORE::GLOBAL::exit = sub { die "exit\n" } }
    my ($script, $function, @arguments) = @ARGV;
    @ARGV = ();
    $0 = $script;
    { local *STDOUT; open STDOUT, '>', '/dev/null'; do $script; }
    my $call = \&{"main::$function"};
    print $call->($_), "\n" for @arguments;
  )";
  std::vector<std::string> perlArguments{"-e", loader, script(), function};
  perlArguments.insert(perlArguments.end(), arguments.begin(), arguments.end());
  return run("/usr/bin/perl", perlArguments);
}

class WriteScriptTest : public ::testing::Test {
 protected:
  std::string copy(const std::string& fixture, const std::string& name = "") {
    const auto target = folder / (name.empty() ? fixture : name);
    fs::copy_file(media / fixture, target);
    return target.string();
  }
  pellora::testing::TempDir folder;
};

const std::vector<std::string> location{"City", "Łódź", "Province-State", "Île de France", "Sub-location",
                                        "Rynek", "Country", "Österreich"};
}  // namespace

TEST_F(WriteScriptTest, EveryCopyAgreesAfterAWrite) {
  const struct {
    std::string fixture;
    bool quickTime;
    bool iptc;  // the type holds IPTC
    bool xmp;   // the file has XMP before the write
  } cases[] = {
      {"photo.jpg", false, true, true},  {"plain.jpg", false, true, false}, {"alpha.png", false, true, true},
      {"photo.heic", false, false, true}, {"movie.mov", true, false, false}, {"clip.mp4", true, false, false},
      {"audio.m4a", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    std::string path;
    if (c.fixture == "plain.jpg") {  // a JPEG without IPTC or XMP
      path = (folder / "plain.jpg").string();
      run(exiftool(), {"-q", "-all=", "-o", path, (media / "photo.jpg").string()});
    } else {
      path = copy(c.fixture);
    }
    std::vector<std::string> pairs{"GPSLatitude#", "-33.8688", "GPSLongitude#", "151.2"};
    if (!c.quickTime) pairs.insert(pairs.end(), {"GPSLongitudeRef", "East", "GPSLatitudeRef", "South"});
    pairs.insert(pairs.end(), location.begin(), location.end());
    std::string message;
    ASSERT_TRUE(ExifWriteManager::shared().setTagsOfFile(path, pairs, &message)) << message;

    const auto values = tags(path);
    if (c.quickTime) {
      EXPECT_NEAR(number(values, "ItemList:GPSCoordinates"), -33.8688, 1e-6);
      EXPECT_TRUE(value(values, "ItemList:GPSCoordinates").find("151.2") != std::string::npos);
    } else {
      EXPECT_NEAR(number(values, "GPS:GPSLatitude"), 33.8688, 1e-6);
      EXPECT_EQ(value(values, "GPS:GPSLatitudeRef"), "S");
      EXPECT_NEAR(number(values, "GPS:GPSLongitude"), 151.2, 1e-6);
      EXPECT_EQ(value(values, "GPS:GPSLongitudeRef"), "E");
    }
    if (c.iptc) {
      EXPECT_EQ(value(values, "IPTC:City"), "Łódź");
      EXPECT_EQ(value(values, "IPTC:Province-State"), "Île de France");
      EXPECT_EQ(value(values, "IPTC:Sub-location"), "Rynek");
      EXPECT_EQ(value(values, "IPTC:Country-PrimaryLocationName"), "Österreich");
      EXPECT_TRUE(value(values, "IPTC:CodedCharacterSet").ends_with("%G"));  // ESC % G: UTF-8
    }
    if (c.xmp || !c.iptc) {
      EXPECT_EQ(value(values, "XMP-photoshop:City"), "Łódź");
      EXPECT_EQ(value(values, "XMP-photoshop:State"), "Île de France");
      EXPECT_EQ(value(values, "XMP-iptcCore:Location"), "Rynek");
      EXPECT_EQ(value(values, "XMP-photoshop:Country"), "Österreich");
    } else {
      EXPECT_EQ(value(values, "XMP-photoshop:City"), "(none)");  // no XMP packet is made
    }
  }
}

TEST_F(WriteScriptTest, MWGNamesAndXMPCoordinatesKeepTheCopiesTogether) {
  const auto path = copy("photo.jpg");
  ASSERT_TRUE(ExifWriteManager::shared().setTagsOfFile(
      path, {"MWG:City", "Köln", "MWG:Country", "Deutschland", "GPSLatitude#", "50.94", "GPSLongitude#", "6.96",
             "GPSLongitudeRef", "East", "GPSLatitudeRef", "North", "XMP:GPSLatitude", "50.94", "XMP:GPSLongitude", "6.96"}));
  const auto values = tags(path);
  EXPECT_EQ(value(values, "IPTC:City"), "Köln");
  EXPECT_EQ(value(values, "XMP-photoshop:City"), "Köln");
  EXPECT_EQ(value(values, "IPTC:Country-PrimaryLocationName"), "Deutschland");
  EXPECT_EQ(value(values, "XMP-photoshop:Country"), "Deutschland");
  EXPECT_NEAR(number(values, "XMP-exif:GPSLatitude"), 50.94, 1e-6);
  EXPECT_NEAR(number(values, "GPS:GPSLatitude"), 50.94, 1e-6);
}

TEST_F(WriteScriptTest, QuickTimeCopiesMoveTogetherAndKeepTheirAltitude) {
  fs::copy_file(fs::path(PELLORA_TEST_FIXTURES) / "quicktime_gps.mov", folder / "q.mov");
  const auto path = (folder / "q.mov").string();
  ASSERT_TRUE(ExifWriteManager::shared().setTagsOfFile(path, {"GPSLatitude#", "10.5", "GPSLongitude#", "-20.25"}));
  EXPECT_EQ(value(tags(path), "UserData:GPSCoordinates"), "10.5 -20.25 35");
}

TEST_F(WriteScriptTest, AnIPTCValueOverItsLimitIsCutOnACharacterBoundaryAlikeByBothPaths) {
  // The editors write the IPTC name directly, the pinned panel the MWG name: IPTC gets the value cut
  // to its byte limit without splitting a character, XMP the whole value, the digest stays true.
  auto repeated = [](const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
  };
  const struct {
    std::string tag, mwgTag, iptcTag, xmpTag, value, cut;
  } cases[] = {
      {"City", "MWG:City", "IPTC:City", "XMP-photoshop:City", repeated("Ł", 17), repeated("Ł", 16)},
      {"City", "MWG:City", "IPTC:City", "XMP-photoshop:City", "a" + repeated("Ł", 17), "a" + repeated("Ł", 15)},
      {"Sub-location", "MWG:Location", "IPTC:Sub-location", "XMP-iptcCore:Location", repeated("ab", 20),
       repeated("ab", 16)},
      {"Country", "MWG:Country", "IPTC:Country-PrimaryLocationName", "XMP-photoshop:Country",
       "xy" + repeated("€", 22), "xy" + repeated("€", 20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    std::map<std::string, std::string> written[2];
    const std::string names[2] = {c.tag, c.mwgTag};
    for (int path = 0; path < 2; ++path) {
      const auto file = copy("photo.jpg", "cut" + std::to_string(path) + ".jpg");
      std::string message;
      ASSERT_TRUE(ExifWriteManager::shared().setTagsOfFile(file, {names[path], c.value}, &message)) << message;
      written[path] = tags(file);
      EXPECT_EQ(value(written[path], c.iptcTag), c.cut);
      EXPECT_EQ(value(written[path], c.xmpTag), c.value);
      EXPECT_EQ(value(written[path], "ExifTool:Warning"), "(none)");
      EXPECT_EQ(value(written[path], "Photoshop:IPTCDigest"), value(written[path], "File:CurrentIPTCDigest"));
      fs::remove(file);
    }
    for (const auto& [key, text] : written[0]) {
      if (key.starts_with("IPTC:") || key.starts_with("XMP-photoshop:") || key.starts_with("Photoshop:IPTC")) {
        EXPECT_EQ(value(written[1], key), text) << key;
      }
    }
  }
}

TEST_F(WriteScriptTest, AValueThatFillsTheIPTCLimitExactlyNeedsNoXMPCopy) {
  // In a JPEG with IPTC but no XMP, a value of exactly the limit fits IPTC whole and makes no XMP;
  // one byte more is cut in IPTC and kept whole in a new XMP copy.
  const auto plain = (folder / "plain.jpg").string();
  run(exiftool(), {"-q", "-all=", "-IPTC:Keywords=x", "-o", plain, (media / "photo.jpg").string()});
  const std::string bytes32 = "Llanfairpwllgwyngyllgogerychwyrn";
  const std::string bytes64 = bytes32 + bytes32;
  const struct {
    std::string tag, iptcTag, xmpTag, value, iptc, xmp;
  } cases[] = {
      {"City", "IPTC:City", "XMP-photoshop:City", bytes32, bytes32, "(none)"},
      {"City", "IPTC:City", "XMP-photoshop:City", bytes32 + "d", bytes32, bytes32 + "d"},
      {"Country", "IPTC:Country-PrimaryLocationName", "XMP-photoshop:Country", bytes64, bytes64, "(none)"},
      {"Country", "IPTC:Country-PrimaryLocationName", "XMP-photoshop:Country", bytes64 + "d", bytes64, bytes64 + "d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag + " of " + std::to_string(c.value.size()) + " bytes");
    const auto path = (folder / "limit.jpg").string();
    fs::copy_file(plain, path, fs::copy_options::overwrite_existing);
    std::string message;
    ASSERT_TRUE(ExifWriteManager::shared().setTagsOfFile(path, {c.tag, c.value}, &message)) << message;
    const auto values = tags(path);
    EXPECT_EQ(value(values, c.iptcTag), c.iptc);
    EXPECT_EQ(value(values, c.xmpTag), c.xmp);
  }
}

TEST_F(WriteScriptTest, MixingTheDirectAndTheMWGWritesKeepsTheIPTCDigestTrue) {
  const auto path = copy("photo.jpg");
  const std::vector<std::vector<std::string>> writes{
      {"MWG:City", "Köln"}, {"City", "Bonn"}, {"MWG:Country", "Deutschland"}, {"Province-State", "Nordrhein-Westfalen"}};
  for (const auto& pairs : writes) {
    SCOPED_TRACE(pairs[0]);
    std::string message;
    ASSERT_TRUE(ExifWriteManager::shared().setTagsOfFile(path, pairs, &message)) << message;
    const auto values = tags(path);
    EXPECT_EQ(value(values, "ExifTool:Warning"), "(none)");
    EXPECT_EQ(value(values, "Photoshop:IPTCDigest"), value(values, "File:CurrentIPTCDigest"));
  }
  EXPECT_EQ(value(tags(path), "IPTC:City"), "Bonn");
}

TEST_F(WriteScriptTest, TheLocationShownFollowsTheDirectWritesWhereTheFileHoldsIt) {
  // What the Metadata Working Group's readers see (they take the location shown first) agrees with
  // IPTC and XMP after a direct write, and a location shown is never left with a field missing.
  const struct {
    std::vector<std::string> before;  // MWG writes first
    std::string shownCity;            // after the direct write of the city
  } cases[] = {
      {{"MWG:City", "Schoenhausen"}, "Zürich"},
      {{"MWG:State", "Sachsen-Anhalt", "MWG:Country", "Deutschland"}, "Zürich"},
      {{}, "(none)"},  // none is made where the file holds none
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before.empty() ? "no location shown" : c.before[0]);
    const auto path = copy("photo.jpg", "shown.jpg");
    std::string message;
    if (!c.before.empty()) {
      ASSERT_TRUE(ExifWriteManager::shared().setTagsOfFile(path, c.before, &message)) << message;
    }
    ASSERT_TRUE(ExifWriteManager::shared().setTagsOfFile(path, {"City", "Zürich", "Country", "Schweiz"}, &message))
        << message;
    const auto values = tags(path);
    EXPECT_EQ(value(values, "IPTC:City"), "Zürich");
    EXPECT_EQ(value(values, "XMP-photoshop:City"), "Zürich");
    EXPECT_EQ(value(values, "XMP-iptcExt:LocationShownCity"), c.shownCity);
    EXPECT_EQ(value(values, "XMP-iptcExt:LocationShownCountryName"), c.shownCity == "(none)" ? "(none)" : "Schweiz");
    const auto mwg = run(exiftool(), {"-use", "MWG", "-s3", "-charset", "utf8", "-MWG:City", "-MWG:Country", path});
    EXPECT_EQ(mwg, "Zürich\nSchweiz\n");
    fs::remove(path);
  }
}

TEST_F(WriteScriptTest, AMoviesThreeGPPLocationMovesWithItsCoordinates) {
  const auto path = copy("location_3gpp.mp4");
  std::string message;
  ASSERT_TRUE(ExifWriteManager::shared().setTagsOfFile(path, {"GPSLatitude#", "35.6762", "GPSLongitude#", "139.6503"},
                                                       &message))
      << message;
  const auto values = tags(path);
  EXPECT_EQ(value(values, "ItemList:GPSCoordinates"), "35.6762 139.6503");
  // ExifTool's position comes from the 3GPP copy, in that format's precision; its other parts stay.
  const auto position = value(values, "Composite:GPSPosition");
  ASSERT_NE(position.find(' '), std::string::npos) << position;
  EXPECT_NEAR(std::stod(position.substr(0, position.find(' '))), 35.6762, 2e-5);
  EXPECT_NEAR(std::stod(position.substr(position.find(' ') + 1)), 139.6503, 2e-5);
  EXPECT_NE(value(values, "UserData:LocationInformation").find("Role=shooting"), std::string::npos);
  EXPECT_NE(value(values, "UserData:LocationInformation").find("Body=earth"), std::string::npos);
}

TEST_F(WriteScriptTest, AnIPTCCopyTheTypeCannotTakeFailsTheWriteAndNamesTheCopy) {
  // ExifTool reads IPTC in a PDF but writes none there: writing only the XMP copies would leave the
  // old IPTC value beside them.
  const auto path = copy("iptc.pdf");
  const auto before = contents(path);
  const struct {
    std::vector<std::string> pairs;
    std::string message;
  } cases[] = {
      {{"City", "Zürich"}, "The IPTC copy of the city cannot be written in PDF files"},
      {{"GPSLatitude#", "47.37", "MWG:Country", "Schweiz"}, "The IPTC copy of the country cannot be written in PDF files"},
      {{"City", ""}, "The IPTC copy of the city cannot be written in PDF files"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pairs[0]);
    std::string message;
    EXPECT_FALSE(ExifWriteManager::shared().setTagsOfFile(path, c.pairs, &message));
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(contents(path), before);
  }
  // A field it holds no IPTC copy of is written.
  std::string message;
  ASSERT_TRUE(ExifWriteManager::shared().setTagsOfFile(path, {"MWG:State", "Zürich"}, &message)) << message;
  EXPECT_EQ(value(tags(path), "XMP-photoshop:State"), "Zürich");
}

TEST_F(WriteScriptTest, AnMWGWriteMakesNoIPTCInAFileWithoutIt) {
  // Whatever the value: a non-ASCII one needs IPTC's UTF-8 marker only where IPTC is written.
  const auto withXMP = (folder / "xmp-only.jpg").string();
  run(exiftool(), {"-q", "-all=", "-XMP-dc:Title=x", "-o", withXMP, (media / "photo.jpg").string()});
  for (const std::string city : {"Koln", "Köln", "Ł"}) {
    SCOPED_TRACE(city);
    const auto path = (folder / "target.jpg").string();
    fs::copy_file(withXMP, path, fs::copy_options::overwrite_existing);
    std::string message;
    ASSERT_TRUE(ExifWriteManager::shared().setTagsOfFile(path, {"MWG:City", city}, &message)) << message;
    const auto values = tags(path);
    EXPECT_EQ(value(values, "XMP-photoshop:City"), city);
    for (const auto& [key, text] : values) EXPECT_FALSE(key.starts_with("IPTC:")) << key << "=" << text;
  }
}

TEST_F(WriteScriptTest, TheFileKeepsItsInodeLinksAttributesAndDates) {
  const auto path = copy("photo.jpg");
  const auto link = (folder / "link.jpg").string();
  fs::create_hard_link(path, link);
  ASSERT_TRUE(platform::ExtendedAttributes::set(path, "user.pellora.test", "kept"));
  const platform::FileAttributes::Timestamp access{1400000000, 111111111}, modification{1700000000, 123456789};
  ASSERT_TRUE(platform::FileAttributes::setTimes(path, access, modification));
  struct stat before {};
  ::stat(path.c_str(), &before);
  const auto attributesBefore = platform::FileAttributes::read(path);

  ASSERT_TRUE(ExifWriteManager::shared().setTagsOfFile(path, {"City", "Zürich"}));

  const auto attributesAfter = platform::FileAttributes::read(path);  // before reading the file again
  EXPECT_EQ(attributesAfter->modificationTime, modification);
  EXPECT_EQ(attributesAfter->accessTime, access);
  EXPECT_EQ(attributesAfter->birthTime, attributesBefore->birthTime);
  struct stat after {};
  ::stat(path.c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(value(tags(link), "IPTC:City"), "Zürich");
  EXPECT_EQ(platform::ExtendedAttributes::get(path, "user.pellora.test"), "kept");
  // Nothing is left beside the file.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

TEST_F(WriteScriptTest, AFolderThatCannotBeWrittenStillLetsTheFileBeWritten) {
  const auto path = copy("photo.jpg");
  ::chmod(folder.path().c_str(), 0555);
  std::string message;
  const bool written = ExifWriteManager::shared().setTagsOfFile(path, {"City", "Bern"}, &message);
  ::chmod(folder.path().c_str(), 0755);
  ASSERT_TRUE(written) << message;
  EXPECT_EQ(value(tags(path), "IPTC:City"), "Bern");
}

TEST_F(WriteScriptTest, FailuresGiveOneLineInTheProgramsWords) {
  const auto jpeg = copy("photo.jpg");
  const auto readOnly = copy("photo.jpg", "read-only.jpg");
  ::chmod(readOnly.c_str(), 0444);
  const auto mp3 = copy("tag_v23.mp3");
  const auto unknown = (folder / "noise.mov").string();  // content ExifTool does not know
  {
    std::ofstream out(unknown, std::ios::binary);
    for (int i = 0; i < 3000; ++i) out.put(static_cast<char>(i * 37 + 11));
  }
  const struct {
    std::string path;
    std::vector<std::string> pairs;
    std::string message;
  } cases[] = {
      {(folder / "missing.jpg").string(), {"City", "x"}, "File not found"},
      {readOnly, {"City", "x"}, "File is read-only"},
      {mp3, {"City", "x"}, "Writing MP3 files is not supported"},
      {unknown, {"City", "x"}, "Writing this kind of file is not supported"},
      {jpeg, {"GPSLatitude#", "95"}, "Invalid value for the latitude"},
      {jpeg, {"GPSLongitude#", "-180.5"}, "Invalid value for the longitude"},
      {jpeg, {"GPSLatitude#", "abc"}, "Invalid value for the latitude"},
      {jpeg, {"GPSLatitude#", "nan"}, "Invalid value for the latitude"},
      {jpeg, {"GPSLatitudeRef", "Up"}, "Invalid value for the latitude's hemisphere"},
      {jpeg, {"City; rm", "x"}, "Unknown tag name"},
  };
  const auto before = contents(jpeg);
  for (const auto& c : cases) {
    std::string message;
    EXPECT_FALSE(ExifWriteManager::shared().setTagsOfFile(c.path, c.pairs, &message)) << c.message;
    EXPECT_EQ(message, c.message);
  }
  EXPECT_EQ(contents(jpeg), before);

  // What only a caller other than the program could send.
  int status = 0;
  EXPECT_EQ(run(script(), {jpeg, "<none>", "City", "UGFyaXM"}, &status), "Invalid Base64 value for City\n");
  EXPECT_EQ(status, 2);
  EXPECT_EQ(run(script(), {jpeg, "<none>", "City", "UGFy aXM="}, &status), "Invalid Base64 value for City\n");
  EXPECT_EQ(run(script(), {jpeg, "-City<=/etc/passwd", "City", "UGFyaXM="}, &status), "Invalid arguments\n");
  EXPECT_EQ(run(script(), {jpeg, "<none>", "City"}, &status), "Invalid arguments\n");
  EXPECT_EQ(run(script(), {jpeg, "<none>", "City", platform::base64Encoded("\xff\xfe")}, &status),
            "Invalid text value for City\n");
  EXPECT_EQ(contents(jpeg), before);
}

// ExifTool's own reasons name its tags ("ItemList:GPSCoordinates"); the reason the script gives
// says what the user knows instead.
TEST_F(WriteScriptTest, ReasonsNameNoTagButWhatTheUserKnows) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"The value of ItemList:GPSCoordinates could not be written", "The value of the coordinates could not be written"},
      {"Sorry, XMP-exif:GPSLatitude doesn't exist or isn't writable", "Sorry, the latitude doesn't exist or isn't writable"},
      {"Can't convert GPSCoordinates (not a floating point number)", "Can't convert the coordinates (not a floating point number)"},
      {"Bad IPTC:Country-PrimaryLocationName and Keys:ISO6709Location", "Bad the country and the coordinates"},
      {"Cannot write XMP-iptcExt:LocationShown", "Cannot write the location shown"},
      {"Error in IPTC:CodedCharacterSet", "Error in a value"},
      {"Writing MP3 files is not supported", "Writing MP3 files is not supported"},
      {"Path is a directory", "Path is a directory"},
      // What ExifTool finds wrong with a file says what is wrong in words, whatever part it names.
      {"[minor] Undersized IFD0 StripByteCounts (18 bytes, but expected 50880)",
       "The file is damaged: its picture data is shorter than the file says"},
      {"[minor] Bad CRC for tEXt chunk", "The file is damaged: part of its content is corrupted"},
      {"Bad IFD or truncated file in IFD1", "The file is damaged: its camera information (EXIF) is broken or cut short"},
      {"Truncated 'moov' atom", "The file is cut short: part of it is missing"},
      {"[minor] Possible garbage at end of file (64 bytes)", "The file is damaged: it holds data that does not belong to it"},
      {"Not a valid MOV file", "The file is damaged, or is not really a MOV file"},
      {"XMP block too large for JPEG segment! (70000 bytes)", "The metadata is too large for this file"},
      {"Can't yet handle movie fragments when writing", "Writing files laid out like this one is not supported"},
      {"Invalid CTBO atom", "The file is damaged: part of it cannot be read"},
  };
  std::vector<std::string> reasons;
  std::string expected;
  for (const auto& [reason, words] : cases) {
    reasons.push_back(reason);
    expected += words + "\n";
  }
  EXPECT_EQ(scriptFunction("in_words", reasons), expected);
}

// Damaged files as cameras, cards and copies leave them: ExifTool refuses to write them, and the
// reason says in words what is wrong with the file, which stays as it was.
TEST_F(WriteScriptTest, ADamagedFileIsRefusedWithWhatIsWrongInWords) {
  const auto bigEndian = [](std::uint32_t value, int bytes) {
    std::string text;
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) text += static_cast<char>(value >> shift);
    return text;
  };
  // A TIFF directory entry of one value.
  const auto entry = [&](int tag, int type, std::uint32_t value) {
    return bigEndian(tag, 2) + bigEndian(type, 2) + bigEndian(1, 4) +
           (type == 3 ? bigEndian(value, 2) + std::string(2, '\0') : bigEndian(value, 4));
  };
  // A 10 × 10 grey TIFF whose one strip holds 18 of its 100 bytes.
  std::string tiff = "MM" + bigEndian(42, 2) + bigEndian(26, 4) + std::string(18, '\x80') + bigEndian(9, 2);
  for (const auto& [tag, type, value] : std::vector<std::tuple<int, int, std::uint32_t>>{
           {256, 3, 10}, {257, 3, 10}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1}, {273, 4, 8}, {277, 3, 1}, {278, 3, 10},
           {279, 4, 18}}) {
    tiff += entry(tag, type, value);
  }
  tiff += bigEndian(0, 4);
  std::ofstream(folder / "short-strip.tif", std::ios::binary) << tiff;

  // A PNG with a text chunk whose checksum is wrong.
  std::string png = contents((media / "alpha.png").string());
  png.insert(33, bigEndian(9, 4) + "tEXtTitle\0sea" + "crc!");
  std::ofstream(folder / "bad-checksum.png", std::ios::binary) << png;

  // A JPEG whose EXIF points at a second directory past its end.
  const std::string ifd0 = bigEndian(1, 2) + entry(0x0112, 3, 1) + bigEndian(0x4000, 4);
  const std::string exif = "Exif" + std::string(2, '\0') + "MM" + bigEndian(42, 2) + bigEndian(8, 4) + ifd0;
  std::string jpeg = contents((media / "photo.jpg").string());
  jpeg.insert(2, "\xff\xe1" + bigEndian(exif.size() + 2, 2) + exif);
  std::ofstream(folder / "broken-exif.jpg", std::ios::binary) << jpeg;

  // A movie cut off half-way through its index.
  std::string movie = contents((media / "movie.mov").string());
  const std::size_t index = movie.find("moov") - 4;
  std::uint32_t indexSize = 0;
  for (int i = 0; i < 4; ++i) indexSize = indexSize << 8 | static_cast<std::uint8_t>(movie[index + i]);
  movie.resize(index + indexSize / 2);
  std::ofstream(folder / "cut.mov", std::ios::binary) << movie;

  // PNGs cut short after their image data: without their end chunk, and with it cut off. ExifTool
  // refuses them with the words it uses for a disk that fails.
  const std::string intact = contents((media / "alpha.png").string());
  std::ofstream(folder / "no-end.png", std::ios::binary) << intact.substr(0, intact.rfind("IEND") - 4);
  std::ofstream(folder / "end-cut-off.png", std::ios::binary) << intact.substr(0, intact.size() - 2);

  const std::pair<std::string, std::string> cases[] = {
      {"short-strip.tif", "The file is damaged: its picture data is shorter than the file says"},
      {"bad-checksum.png", "The file is damaged: part of its content is corrupted"},
      {"broken-exif.jpg", "The file is damaged: its camera information (EXIF) is broken or cut short"},
      {"cut.mov", "The file is cut short: part of it is missing"},
      {"no-end.png", "The file is cut short: part of it is missing"},
      {"end-cut-off.png", "The file is cut short: part of it is missing"},
  };
  for (const auto& [name, reason] : cases) {
    const std::string path = (folder / name).string();
    const std::string before = contents(path);
    std::string message;
    const std::vector<std::string> pairs{"City", "Oslo", "GPSLatitude#", "59.9", "GPSLongitude#", "10.7"};
    EXPECT_FALSE(ExifWriteManager::shared().setTagsOfFile(path, pairs, &message)) << name;
    EXPECT_EQ(message, reason) << name;
    EXPECT_EQ(contents(path), before) << name;
  }
}

// A write that fails is put down to a full disk only when the disk has no room: a file that takes
// more bytes is on a disk with room; /dev/full takes none.
TEST_F(WriteScriptTest, OnlyADiskWithoutRoomIsFull) {
  const auto file = (folder / "probe").string();
  std::ofstream(file).put('x');
  EXPECT_EQ(scriptFunction("disk_is_full", {file, "/dev/full"}), "0\n1\n");
}

// Coordinates too small for six decimals go into movies and audio as into pictures, and read back.
TEST_F(WriteScriptTest, CoordinatesNearZeroAreWrittenIntoEveryType) {
  for (const std::string fixture : {"movie.mov", "clip.mp4", "audio.m4a", "photo.jpg", "alpha.png"}) {
    for (const double sign : {1.0, -1.0}) {
      SCOPED_TRACE(fixture + (sign > 0 ? " +" : " -"));
      const auto path = (folder / ((sign > 0 ? "p" : "n") + fixture)).string();
      fs::copy_file(media / fixture, path);
      const std::string latitude = sign > 0 ? "0.000001" : "-0.000001";
      const std::string longitude = sign > 0 ? "-0.000009" : "0.0000001";
      std::string message;
      ASSERT_TRUE(ExifWriteManager::shared().setTagsOfFile(path, {"GPSLatitude#", latitude, "GPSLongitude#", longitude},
                                                           &message))
          << message;
      const auto position = value(tags(path), "Composite:GPSPosition");
      ASSERT_NE(position.find(' '), std::string::npos) << position;
      EXPECT_NEAR(std::stod(position.substr(0, position.find(' '))), std::stod(latitude), 1e-9) << position;
      EXPECT_NEAR(std::stod(position.substr(position.find(' ') + 1)), std::stod(longitude), 1e-9) << position;
    }
  }
}

// A movie that also keeps its position in ffmpeg's own metadata key (Sydney) holds the new place
// (Wellington) in every copy after a write: that key, the QuickTime coordinates and the 3GPP location.
// Remuxed keeping its metadata, it holds the key with a language suffix too ("location-eng", and
// here one more language), which follows as well.
TEST_F(WriteScriptTest, FFmpegsPositionKeyFollowsTheCoordinates) {
  const auto path = (folder / "remuxed.mov").string();
  ASSERT_EQ(run("ffmpeg", {"-v", "error", "-i", (media / "location_ffmpeg_key.mov").string(), "-c", "copy", "-movflags",
                           "use_metadata_tags", "-metadata", "location-fra=-33.8688+151.2093/", path}),
            "");
  for (const std::string key : {"Keys:Location", "Keys:Location-eng", "Keys:Location-fra"}) {
    ASSERT_NE(value(tags(path), key), "(none)") << "the movie holds ffmpeg's key " << key;
  }
  std::string message;
  ASSERT_TRUE(ExifWriteManager::shared().setTagsOfFile(path, {"GPSLatitude#", "-41.2865", "GPSLongitude#", "174.7762"},
                                                       &message))
      << message;
  const auto values = tags(path);
  // Each copy's two first numbers, as its format writes them.
  const std::map<std::string, std::pair<double, double>> copies = [&] {
    std::map<std::string, std::pair<double, double>> found;
    for (const auto& [tag, text] : values) {
      if (tag.starts_with("Composite:") || (tag.find("GPS") == std::string::npos && tag.find("Location") == std::string::npos)) {
        continue;
      }
      const std::regex pair(R"(([-+]?\d+(?:\.\d+)?)[ +]*?(?:Lon=)?([-+]?\d+(?:\.\d+)?))");
      std::smatch match;
      const std::string numbers = text.find("Lat=") != std::string::npos ? text.substr(text.find("Lat=") + 4) : text;
      if (std::regex_search(numbers, match, pair)) found[tag] = {std::stod(match[1]), std::stod(match[2])};
    }
    return found;
  }();
  for (const std::string tag : {"Keys:Location", "Keys:Location-eng", "Keys:Location-fra", "ItemList:GPSCoordinates",
                                 "UserData:LocationInformation"}) {
    EXPECT_TRUE(copies.contains(tag)) << tag;
  }
  for (const auto& [tag, position] : copies) {
    EXPECT_NEAR(position.first, -41.2865, 2e-5) << tag << " = " << value(values, tag);
    EXPECT_NEAR(position.second, 174.7762, 2e-5) << tag << " = " << value(values, tag);
  }
}

TEST_F(WriteScriptTest, AKilledWriteIsFinishedOrUndoneByTheNextRunInItsFolder) {
  const struct {
    std::string point;
    std::string city;  // after the recovery
    bool byRecoverCall;  // else by a write of another file in the folder
  } cases[] = {
      {"temporary", "Rio de Janeiro", false}, {"marker", "Genève", true}, {"copy", "Genève", false},
      {"copy", "Genève", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.point);
    pellora::testing::TempDir where;
    const auto path = (where.path() / "photo.jpg").string();
    const auto other = (where.path() / "other.jpg").string();
    fs::copy_file(media / "photo.jpg", path);
    fs::copy_file(media / "photo.jpg", other);
    const auto held = startHeld(path, {"City", "Genève"}, c.point, folder / ("held-" + std::to_string(&c - cases)));
    ASSERT_TRUE(held);
    ::kill(held->pid(), SIGKILL);
    held->waitUntilExit();
    ASSERT_FALSE(leftovers(where.path()).empty());
    if (c.point == "copy") {
      EXPECT_NE(contents(path), contents(leftovers(where.path()).front()));
    }

    int status = -1;
    if (c.byRecoverCall) {
      run(script(), {"--recover", where.path().string()}, &status);
    } else {
      ASSERT_TRUE(ExifWriteManager::shared().setTagsOfFile(other, {"City", "Bern"}));
      status = 0;
    }
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(leftovers(where.path()).empty());
    const auto values = tags(path);
    EXPECT_EQ(value(values, "IPTC:City"), c.city);
    EXPECT_EQ(value(values, "IFD0:Make"), value(tags((media / "photo.jpg").string()), "IFD0:Make"));
    if (c.point == "temporary") {
      EXPECT_EQ(contents(path), contents((media / "photo.jpg").string()));
    }
  }
}

// At the start of a run, the killed writes in a source's folders (its subfolders included, or a
// file source's own folder) are finished or undone before the files are listed, each source once.
TEST_F(WriteScriptTest, KilledWritesInASourcesFoldersAreRecoveredOnceBeforeItIsListed) {
  const struct {
    std::string point;
    std::string city;  // after the recovery
    bool fileSource;   // else the folder above the file's folder is the source
  } cases[] = {{"copy", "Genève", false}, {"temporary", "Rio de Janeiro", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.point);
    pellora::testing::TempDir where;
    const fs::path inner = where.path() / "Trip" / "Day 1";
    fs::create_directories(inner);
    fs::create_directories(where.path() / ".hidden");
    const auto path = (inner / "photo.jpg").string();
    fs::copy_file(media / "photo.jpg", path);
    const auto held = startHeld(path, {"City", "Genève"}, c.point, folder / ("recover-" + c.point));
    ASSERT_TRUE(held);
    ::kill(held->pid(), SIGKILL);
    held->waitUntilExit();
    ASSERT_FALSE(leftovers(inner).empty());
    // Found where the scan would find the file; a hidden folder is not searched.
    const std::string source = c.fileSource ? path : where.path().string();
    fs::copy_file(leftovers(inner).front(), where.path() / ".hidden" / leftovers(inner).front().filename());
    EXPECT_EQ(InterruptedWriteRecovery::foldersWithLeftovers(source), std::vector<std::string>{inner.string()});

    InterruptedWriteRecovery::recoverOnce({source});
    EXPECT_TRUE(leftovers(inner).empty());
    EXPECT_EQ(value(tags(path), "IPTC:City"), c.city);
    if (c.point == "temporary") {
      EXPECT_EQ(contents(path), contents((media / "photo.jpg").string()));
    }

    // Once per source: a later leftover there waits for the next run (or the next write).
    fs::copy_file(where.path() / ".hidden" / leftovers(where.path() / ".hidden").front().filename(),
                  inner / leftovers(where.path() / ".hidden").front().filename());
    InterruptedWriteRecovery::recoverOnce({source});
    EXPECT_FALSE(leftovers(inner).empty());
  }
}

// Many files of a folder handed over one by one: the recovery stops once the scan is cancelled, and
// the sources it had not listed by then are listed by the next one.
TEST_F(WriteScriptTest, TheRecoveryOfFileSourcesStopsWhenCancelledAndTheNextOneGoesOn) {
  std::vector<std::string> sources;
  for (const char* name : {"first", "second"}) {
    fs::create_directories(folder / name);
    // A write killed before its copy was complete: the copy without its marker, which the recovery removes.
    std::ofstream(folder / name / ".photo.jpg.pellora-1-1") << "part of a copy";
    for (int i = 0; i < 3; ++i) sources.push_back((folder / name / ("photo" + std::to_string(i) + ".jpg")).string());
  }
  int asked = 0;
  EXPECT_FALSE(InterruptedWriteRecovery::recoverOnce(sources, [&] { return ++asked > 2; }));
  EXPECT_TRUE(leftovers(folder / "first").empty()) << "a folder found before the cancellation is recovered";
  EXPECT_EQ(leftovers(folder / "second").size(), 1u) << "listed after the cancellation";
  EXPECT_TRUE(InterruptedWriteRecovery::recoverOnce(sources, [] { return false; }));
  EXPECT_TRUE(leftovers(folder / "second").empty());
}

TEST_F(WriteScriptTest, ASecondWriterOfTheFileWaitsForTheFirst) {
  const auto path = copy("photo.jpg");
  // The first writer has read the file and checked its new content, and holds there.
  const auto first = startHeld(path, {"City", "Genève"}, "marker", folder / "held");
  ASSERT_TRUE(first);
  platform::Process::Options options;
  options.executable = script();
  options.arguments = ExifWriteManager::scriptArguments(path, {"Sub-location", "Place du Molard"});
  options.output = platform::Process::Output::pipeWithStderr;
  const auto second = platform::Process::launch(options);
  ASSERT_TRUE(second);
  // Wait until the second writer is blocked on the file's lock, then end the first one.
  const auto blocked = [pid = " " + std::to_string(second->pid()) + " "] {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
      if (line.find("-> FLOCK") != std::string::npos && line.find(pid) != std::string::npos) return true;
    }
    return false;
  };
  while (!blocked() && second->isRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ::kill(first->pid(), SIGKILL);
  first->waitUntilExit();
  EXPECT_EQ(second->readOutputToEnd(), "");
  EXPECT_EQ(second->waitUntilExit(), 0);

  const auto values = tags(path);
  EXPECT_EQ(value(values, "IPTC:City"), "Genève");
  EXPECT_EQ(value(values, "IPTC:Sub-location"), "Place du Molard");
  EXPECT_TRUE(leftovers(folder.path()).empty());
}

TEST_F(WriteScriptTest, WritersRacingOnOneFileKeepEveryValue) {
  const auto path = copy("photo.jpg");
  const std::vector<std::pair<std::string, std::string>> fields{
      {"City", "Genève"}, {"Sub-location", "Molard"}, {"Province-State", "GE"}, {"Country", "Suisse"}};
  std::vector<std::thread> writers;
  for (const auto& [tag, text] : fields) {
    writers.emplace_back([&, tag, text] { run(script(), ExifWriteManager::scriptArguments(path, {tag, text})); });
  }
  for (auto& writer : writers) writer.join();
  const auto values = tags(path);
  EXPECT_EQ(value(values, "IPTC:City"), "Genève");
  EXPECT_EQ(value(values, "IPTC:Sub-location"), "Molard");
  EXPECT_EQ(value(values, "IPTC:Province-State"), "GE");
  EXPECT_EQ(value(values, "IPTC:Country-PrimaryLocationName"), "Suisse");
}

TEST_F(WriteScriptTest, TextAlreadyInIPTCSurvivesTheSwitchToUTF8) {
  // IPTC without the character-set marker, in Latin-1 (ExifTool's default) or in UTF-8 (as other
  // programs write it), beside a new non-ASCII value: every old value reads as before.
  for (const std::string charset : {"latin", "utf8"}) {
    SCOPED_TRACE(charset);
    const auto path = (folder / (charset + ".jpg")).string();
    run(exiftool(), {"-q", "-all=", "-charset", "iptc=" + charset, "-IPTC:By-line=Müller", "-IPTC:City=Köln",
                     "-IPTC:Keywords=Größe", "-IPTC:Keywords=plain", "-o", path, (media / "photo.jpg").string()});
    ASSERT_EQ(value(tags(path), "IPTC:CodedCharacterSet"), "(none)");
    const auto raw = contents(path);
    ASSERT_EQ(raw.find("K\xc3\xb6ln") != std::string::npos, charset == "utf8");
    ASSERT_TRUE(ExifWriteManager::shared().setTagsOfFile(path, {"Sub-location", "Rynek Główny"}));
    const auto values = tags(path);
    EXPECT_EQ(value(values, "IPTC:Sub-location"), "Rynek Główny");
    EXPECT_EQ(value(values, "IPTC:City"), "Köln");
    EXPECT_EQ(value(values, "IPTC:By-line"), "Müller");
    EXPECT_EQ(value(values, "IPTC:Keywords"), "Größe, plain");
  }
}

TEST_F(WriteScriptTest, AnMWGWriteReplacesEveryCopyOfAnOldLatinValue) {
  const auto path = (folder / "latin.jpg").string();
  run(exiftool(), {"-q", "-charset", "iptc=latin", "-IPTC:City=Köln", "-XMP-photoshop:City=Köln", "-o", path,
                   (media / "photo.jpg").string()});
  ASSERT_TRUE(ExifWriteManager::shared().setTagsOfFile(path, {"MWG:City", "Zürich"}));
  const auto values = tags(path);
  EXPECT_EQ(value(values, "IPTC:City"), "Zürich");
  EXPECT_EQ(value(values, "XMP-photoshop:City"), "Zürich");
  EXPECT_EQ(value(values, "XMP-iptcExt:LocationShownCity"), "Zürich");
}

TEST_F(WriteScriptTest, EveryTypeThatTakesIPTCGetsItAndTheRestGetXMP) {
  // Each type the script writes IPTC into, and writable types that hold none; ExifTool on its own
  // agrees on which is which.
  const auto mie = (folder / "tiny.mie").string();
  const auto exv = (folder / "tiny.exv").string();
  const auto sidecar = (folder / "tiny.xmp").string();
  run(exiftool(), {"-q", "-o", mie, "-XMP:Title=x", (media / "photo.jpg").string()});
  run(exiftool(), {"-q", "-o", exv, (media / "photo.jpg").string()});
  run(exiftool(), {"-q", "-o", sidecar, "-XMP:Title=x", (media / "photo.jpg").string()});
  fs::copy_file(media / "figure.eps", folder / "figure.ps");
  const struct {
    std::string path;
    bool iptc;
  } cases[] = {
      {copy("photo.jpg"), true}, {copy("tiny.tif"), true}, {copy("alpha.png"), true}, {copy("tiny.psd"), true},
      {copy("tiny.jp2"), true},  {copy("figure.eps"), true}, {(folder / "figure.ps").string(), true}, {mie, true},
      {exv, true},               {copy("tiny.gif"), false}, {copy("tiny.pdf"), false}, {sidecar, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto probe = c.path + ".probe";
    fs::copy_file(c.path, probe);
    run(exiftool(), {"-q", "-q", "-overwrite_original", "-IPTC:City=x", probe});
    EXPECT_EQ(value(tags(probe), "IPTC:City") == "x", c.iptc);
    fs::remove(probe);

    std::string message;
    ASSERT_TRUE(ExifWriteManager::shared().setTagsOfFile(c.path, {"City", "Łódź", "Country", "Polska"}, &message))
        << message;
    const auto values = tags(c.path);
    if (c.iptc) {
      EXPECT_EQ(value(values, "IPTC:City"), "Łódź");
      EXPECT_EQ(value(values, "IPTC:Country-PrimaryLocationName"), "Polska");
      EXPECT_TRUE(value(values, "IPTC:CodedCharacterSet").ends_with("%G"));
    } else {
      EXPECT_EQ(value(values, "XMP-photoshop:City"), "Łódź");
    }
  }
}

TEST_F(WriteScriptTest, GPSGoesIntoXMPWhereTheTypeKeepsItOnlyThere) {
  const auto sidecar = (folder / "photo.xmp").string();
  run(exiftool(), {"-q", "-o", sidecar, "-XMP:Title=x", (media / "photo.jpg").string()});
  const std::vector<std::string> queued{"GPSLatitude#",    "-33.8688", "GPSLongitude#",    "151.2",
                                        "GPSLongitudeRef", "East",     "GPSLatitudeRef",   "South",
                                        "XMP:GPSLatitude", "-33.8688", "XMP:GPSLongitude", "151.2",
                                        "City",            "Sydney"};
  const std::vector<std::string> direct{"GPSLatitude#", "-33.868800", "GPSLongitude#", "+151.200000",
                                        "GPSLatitudeRef", "South", "GPSLongitudeRef", "East"};
  for (const auto& path : {sidecar, copy("tiny.gif"), copy("tiny.pdf")}) {
    for (const auto& pairs : {queued, direct}) {
      SCOPED_TRACE(path);
      std::string message;
      ASSERT_TRUE(ExifWriteManager::shared().setTagsOfFile(path, pairs, &message)) << message;
      const auto values = tags(path);
      EXPECT_NEAR(number(values, "XMP-exif:GPSLatitude"), -33.8688, 1e-6);
      EXPECT_NEAR(number(values, "XMP-exif:GPSLongitude"), 151.2, 1e-6);
      EXPECT_EQ(value(values, "GPS:GPSLatitude"), "(none)");
    }
    EXPECT_EQ(value(tags(path), "XMP-photoshop:City"), "Sydney");
  }
  // A type that takes GPS nowhere still fails, and its location fields with it.
  const auto ppm = copy("tiny.ppm");
  std::string message;
  EXPECT_FALSE(ExifWriteManager::shared().setTagsOfFile(ppm, queued, &message));
  EXPECT_FALSE(message.empty());
}

// A name the file system holds as bytes that are not UTF-8 (Latin-1 here): written under that name.
TEST_F(WriteScriptTest, AFileNamedInBytesThatAreNotUtf8IsWritten) {
  const auto path = copy("photo.jpg", "caf\xE9 \xFF.jpg");
  std::string message;
  ASSERT_TRUE(ExifWriteManager::shared().setTagsOfFile(path, {"GPSLatitude#", "48.8566", "GPSLatitudeRef", "North",
                                                              "City", "Paris"},
                                                       &message))
      << message;
  const auto values = tags(path);
  EXPECT_NEAR(number(values, "GPS:GPSLatitude"), 48.8566, 1e-6);
  EXPECT_EQ(value(values, "IPTC:City"), "Paris");
  EXPECT_EQ(leftovers(folder.path()), std::vector<fs::path>{});
}

TEST_F(WriteScriptTest, OnlyTheFirstLocationShownTakesTheFieldsAndEveryOtherEntryStays) {
  // The location shown is a list of places; its flattened tags would replace the whole list.
  const std::string paris = "{City=Paris,CountryName=France}";
  const struct {
    std::vector<std::string> pairs;
    std::string shown;  // afterwards, as ExifTool prints the structure
  } cases[] = {
      {{"City", "Zürich"}, "[{City=Zürich,CountryName=Germany}," + paris + "]"},
      {{"Province-State", "Bayern"}, "[{City=Berlin,CountryName=Germany,ProvinceState=Bayern}," + paris + "]"},
      {{"MWG:City", "Zürich", "MWG:State", "Bayern"},
       "[{City=Zürich,CountryName=Germany,ProvinceState=Bayern}," + paris + "]"},
      {{"MWG:City", ""}, "[{CountryName=Germany}," + paris + "]"},
      {{"MWG:Country", "Deutschland", "Sub-location", "Mitte"},
       "[{City=Berlin,CountryName=Deutschland,Sublocation=Mitte}," + paris + "]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pairs[0] + " " + c.pairs[1]);
    const auto path = (folder / "shown.jpg").string();
    fs::remove(path);
    run(exiftool(), {"-q", "-XMP-iptcExt:LocationShown=[{City=Berlin,CountryName=Germany}," + paris + "]", "-o", path,
                     (media / "photo.jpg").string()});
    std::string message;
    ASSERT_TRUE(ExifWriteManager::shared().setTagsOfFile(path, c.pairs, &message)) << message;
    EXPECT_EQ(run(exiftool(), {"-struct", "-s3", "-charset", "utf8", "-XMP-iptcExt:LocationShown", path}), c.shown + "\n");
    if (c.pairs[0].ends_with("City")) {
      EXPECT_EQ(value(tags(path), "XMP-photoshop:City"), c.pairs[1].empty() ? "(none)" : c.pairs[1]);
    }
  }
}

namespace {
// Grows a JPEG with a comment to exactly `size` bytes.
void padTo(const std::string& path, std::uintmax_t size) {
  run(exiftool(), {"-q", "-overwrite_original", "-Comment=x", path});
  const auto grown = size - fs::file_size(path) + 1;
  run(exiftool(), {"-q", "-overwrite_original", "-Comment=" + std::string(grown, 'x'), path});
  ASSERT_EQ(fs::file_size(path), size);
}

// Fills the disk of `folder` with a file of zeros until `pages` blocks are left free.
void fillLeaving(const fs::path& folder, std::uintmax_t pages) {
  struct statvfs disk {};
  ASSERT_EQ(::statvfs(folder.c_str(), &disk), 0);
  ASSERT_GE(disk.f_bavail, pages);
  std::ofstream out(folder / "filler", std::ios::binary);
  const std::string block(disk.f_bsize, '\0');
  for (std::uintmax_t i = 0; i < disk.f_bavail - pages; ++i) out << block;
  out.close();
  ASSERT_TRUE(out);
  ASSERT_EQ(::statvfs(folder.c_str(), &disk), 0);
  ASSERT_EQ(disk.f_bavail, pages);
}

constexpr const char* ownMountNamespace = "PELLORA_TEST_OWN_MOUNT_NAMESPACE";
}  // namespace

// A disk with room for the new content beside the file but not for the file's growth: the write fails
// before any byte of the file changes, says the disk is full, and leaves nothing beside it. The
// disk is a 3 MB tmpfs in a mount namespace of the test's own: the test runs itself again through
// unshare(1), which needs root, or unprivileged user namespaces (it is then root of its own).
TEST_F(WriteScriptTest, AFullDiskFailsTheWriteWithTheFileAsItWas) {
  const std::string self = "WriteScriptTest.AFullDiskFailsTheWriteWithTheFileAsItWas";
  if (std::getenv(ownMountNamespace) == nullptr) {
    std::vector<std::string> arguments{"--mount", "--propagation", "private"};
    if (::geteuid() != 0) arguments.insert(arguments.begin(), {"--user", "--map-root-user"});
    arguments.insert(arguments.end(), {"--", fs::read_symlink("/proc/self/exe").string(), "--gtest_filter=" + self});
    auto environment = platform::Process::currentEnvironment();
    environment[ownMountNamespace] = "1";
    int status = -1;
    const auto output = run("/usr/bin/unshare", arguments, &status, environment);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    return;
  }
  const fs::path disk = folder / "disk";
  fs::create_directory(disk);
  ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=3m"), 0) << std::strerror(errno);
  struct statvfs info {};
  ASSERT_EQ(::statvfs(disk.c_str(), &info), 0);
  const std::uintmax_t page = info.f_bsize;

  // A JPEG 100 bytes below a page's end, which the write makes a page longer.
  const auto original = (folder / "original.jpg").string();
  run(exiftool(), {"-q", "-all=", "-o", original, (media / "photo.jpg").string()});
  padTo(original, 2 * page - 100);
  const std::vector<std::string> pairs{"GPSLatitude#", "45.7624", "GPSLongitude#", "4.8272", "City", "Lyon"};
  const auto probe = (folder / "probe.jpg").string();
  fs::copy_file(original, probe);
  std::string message;
  ASSERT_TRUE(ExifWriteManager::shared().setTagsOfFile(probe, pairs, &message)) << message;
  const auto pages = [&](std::uintmax_t size) { return (size + page - 1) / page; };
  const std::uintmax_t written = pages(fs::file_size(probe));
  const std::uintmax_t growth = written - pages(fs::file_size(original));
  ASSERT_GE(growth, 1u);

  const struct {
    std::uintmax_t free;  // pages left free before the write
    const char* room;
  } cases[] = {
      {written - 1, "not for the new content"},
      {written, "for the new content, not for its marker"},
      {written + 1 + growth - 1, "for the new content and its marker, not for the file's growth"},
      {written + 1 + growth, "for all of it"},
  };
  const auto before = contents(original);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    for (const auto& entry : fs::directory_iterator(disk)) fs::remove(entry.path());
    const auto path = (disk / "photo.jpg").string();
    fs::copy_file(original, path);
    fillLeaving(disk, c.free);
    const bool fits = &c == &cases[std::size(cases) - 1];
    EXPECT_EQ(ExifWriteManager::shared().setTagsOfFile(path, pairs, &message), fits) << message;
    EXPECT_EQ(leftovers(disk), std::vector<fs::path>{});
    if (fits) {
      EXPECT_EQ(value(tags(path), "IPTC:City"), "Lyon");
    } else {
      EXPECT_EQ(message, "Disk is full");
      EXPECT_TRUE(contents(path) == before) << "the file changed";
    }
  }

  // A photo with XMP, larger than Perl's output buffer: ExifTool's own write of the new content
  // fails ("Error writing output file"), and the system's reason is lost by the time it returns.
  // The disk is full all the same.
  const auto withXmp = (folder / "with_xmp.jpg").string();
  fs::copy_file(fs::path(PELLORA_TEST_FIXTURES) / "location_complete.jpg", withXmp);
  padTo(withXmp, 5 * page - 100);
  const auto xmpBefore = contents(withXmp);
  for (const std::uintmax_t free : {0u, 1u}) {
    SCOPED_TRACE("with XMP, pages free: " + std::to_string(free));
    for (const auto& entry : fs::directory_iterator(disk)) fs::remove(entry.path());
    const auto path = (disk / "photo.jpg").string();
    fs::copy_file(withXmp, path);
    fillLeaving(disk, free);
    EXPECT_FALSE(ExifWriteManager::shared().setTagsOfFile(path, pairs, &message));
    EXPECT_EQ(message, "Disk is full");
    EXPECT_TRUE(contents(path) == xmpBefore) << "the file changed";
    EXPECT_EQ(leftovers(disk), std::vector<fs::path>{});
  }
}
