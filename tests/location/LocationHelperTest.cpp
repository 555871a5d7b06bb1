#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "../core/DebugTraces.h"
#include "location/LocationHelper.h"
#include "platform/core/MainQueue.h"
#include "platform/core/PumpedMainExecutor.h"

using namespace pellora;

namespace {
using Parsed = LocationHelper::ParsedCoordinates;
constexpr auto none = std::nullopt;
const double paris = 48 + 51.0 / 60 + 29.6 / 3600;  // 48°51'29.6"

LocationHelper& helper() { return LocationHelper::shared(); }

void expectNear(const std::optional<double>& actual, const std::optional<double>& expected, const std::string& what) {
  ASSERT_EQ(actual.has_value(), expected.has_value()) << what;
  if (expected) {
    EXPECT_NEAR(*actual, *expected, 1e-9) << what;
  }
}
}  // namespace

TEST(LocationHelper, ReadsEveryCoordinateForm) {
  struct Case {
    std::string text;
    std::optional<double> latitude;
    std::optional<double> longitude;
  };
  const std::vector<Case> cases = {
      // DMS: degree sign or space, apostrophe or space, the quote optional, the letter in any case.
      {"48°51'29.6\"N", paris, none},
      {"48°51'29.6N", paris, none},
      {"48 51 29.6 N", paris, none},
      {"48° 51' 29.6 n", paris, none},
      {"  48°51'29.6\"N\t", paris, none},
      {"0, 2°17'40.2\"W", 0.0, -(2 + 17.0 / 60 + 40.2 / 3600)},
      {"48°51′29.6″N", none, none},  // typographic primes
      {"48°51'29,6\"N", none, none},  // a decimal comma splits the pair
      // Minutes and seconds of 60 or more are a typing error, never carried into the field before.
      {"10° 75' 0\" N", none, none},
      {"10°59'60\"N", none, none},
      {"10 60 N", none, none},
      {"10 59 59.99 N", 10 + 59.0 / 60 + 59.99 / 3600, none},
      {"10 59.999 N", 10 + 59.999 / 60, none},
      // DMM.
      {"48°51.4933'N", 48 + 51.4933 / 60, none},
      {"48 51.4933 N", 48 + 51.4933 / 60, none},
      {"48 51 N", 48.85, none},
      {"33°52.128'S", -(33 + 52.128 / 60), none},
      // Decimal with a direction letter after it: the letter decides the sign.
      {"33.8688 S", -33.8688, none},
      {"-33.8688 S", -33.8688, none},
      {"-33.8688 N", 33.8688, none},
      {"0,+151.2093E", 0.0, 151.2093},
      {"33.8688 X", none, none},
      {"S 33.8688", none, none},       // a letter before the number
      {"33.8688 South", none, none},   // words are for stored references only
      {"٣٣.٨٦٨٨ S", none, none},        // digits of another script
      // Plain decimal: strtod in the C locale, the whole text.
      {"-33.8688", -33.8688, none},
      {"+48.85", 48.85, none},
      {"1e-3", 0.001, none},
      {"\u00a048.85\u2003", 48.85, none},  // Unicode spaces are trimmed
      {"48.85\n", none, none},            // line breaks are not
      {"48.85.1", none, none},
      // Hexadecimal, which strtod would read, is no coordinate.
      {"0x10", none, none},
      {"-0X1p4", none, none},
      {"0x10, 5", none, 5.0},
      {"0.5", 0.5, none},
      {"abc", none, none},
      {"", none, none},
      // Pairs: split at every comma.
      {"48.8566, 2.3522", 48.8566, 2.3522},
      {"48°51'29.6\"N, 2°17'40.2\"E", paris, 2 + 17.0 / 60 + 40.2 / 3600},
      {"-33.8688,151.2093", -33.8688, 151.2093},
      {"33.8688 S, 151.2093 E", -33.8688, 151.2093},
      {"48,8566", 48, 8566},  // ranges are the callers' concern
      // A latitude takes N and S, a longitude E and W: a letter of the other axis is no hemisphere.
      {"12.5 W", none, none},
      {"12°30'0\"E", none, none},
      {"12 30.5 w", none, none},
      {"12.5 N, 98.5 N", 12.5, none},
      {"12.5 E, 98.5 W", none, -98.5},
      {"33.8688 W, 151.2093 S", none, none},
      {"48.8566, abc", 48.8566, none},
      {"1, 2, 3", none, none},
  };
  for (const Case& c : cases) {
    const Parsed parsed = helper().parseCoordinateString(c.text);
    expectNear(parsed.latitude, c.latitude, c.text + " (latitude)");
    expectNear(parsed.longitude, c.longitude, c.text + " (longitude)");
  }
  EXPECT_TRUE(std::isinf(*helper().parseCoordinateString("inf").latitude)) << "strtod's forms are accepted";
  EXPECT_EQ(helper().parseDMS("48 51.4933 N"), none);
  expectNear(helper().parseDMM("48 51.4933 N"), 48 + 51.4933 / 60, "DMM directly");
}

TEST(LocationHelper, ReadsTheEditorsTwoFields) {
  struct Case {
    std::string latitude, longitude;
    Parsed expected;
  };
  const std::vector<Case> cases = {
      {"", "", {0.0, 0.0}},
      {"48.85, 2.35", "", {48.85, 2.35}},
      {"48.85", "2.35", {48.85, 2.35}},
      {"", "2.35", {0.0, 2.35}},
      {"", "48.85, 2.35", {48.85, 2.35}},
      {"1, 2", "3, 4", {1.0, 2.0}},
      {"48.85\n", "\t2.35\r\n", {48.85, 2.35}},
      {"abc", "2.35", {none, 2.35}},
      {"48.85", "", {48.85, 0.0}},
      {"12.5 W", "98.5 W", {none, -98.5}},
      {"12.5 S", "98.5 N", {-12.5, none}},
      {"12.5 N, 98.5 E", "", {12.5, 98.5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(helper().parseCoordinateFields(c.latitude, c.longitude), c.expected) << c.latitude << " / " << c.longitude;
  }
  // Read with any letter, to tell why a pair did not read: S and W still negate.
  EXPECT_EQ(helper().parseCoordinateFields("12.5 W", "98.5 N", LocationHelper::Letters::any), (Parsed{-12.5, 98.5}));
}

TEST(LocationHelper, StoredReferencesDecideTheHemisphere) {
  using Coordinate = LocationHelper::Coordinate;
  struct Case {
    const char *latitude, *longitude, *latitudeRef, *longitudeRef;
    std::optional<Coordinate> expected;
  };
  const std::vector<Case> cases = {
      {"48.8", "2.3", "North", "W", Coordinate{48.8, -2.3}},
      {"48.8", "2.3", "n", "EAST", Coordinate{48.8, 2.3}},
      // ExifTool's stored values are already signed: the reference must not flip them back.
      {"-33.5", "-70.6", "S", "west", Coordinate{-33.5, -70.6}},
      {"33.5", "70.6", "south", "W", Coordinate{-33.5, -70.6}},
      {"-33.5", "151.2", "N", "E", Coordinate{33.5, 151.2}},
      {"48.8", "2.3", "Up", "E", none},
      {"48.8", "2.3", "N", "", none},
      {"abc", "2.3", "N", "E", none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(helper().createCLLocationCoordinate2DFrom(c.latitude, c.longitude, c.latitudeRef, c.longitudeRef),
              c.expected)
        << c.latitude << " " << c.latitudeRef << ", " << c.longitude << " " << c.longitudeRef;
  }
}

TEST(LocationHelper, ReadsPlainDecimalPairsAndSaysWhenItCannot) {
  EXPECT_EQ(helper().coordinateFromDD("48.85", "-2.35"), (LocationHelper::Coordinate{48.85, -2.35}));
  EXPECT_EQ(helper().coordinateFromDD("500", "1e3"), (LocationHelper::Coordinate{500, 1000})) << "no range check";
  // Said as a developer trace on standard error; normal use writes nothing.
  const auto rejected = [&] {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(helper().coordinateFromDD("48,85", "2"), none);
    EXPECT_EQ(helper().coordinateFromDD(" 48.85", "2"), none);
    const std::string traced = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    return loggedMessages(traced);
  };
  EXPECT_EQ(rejected(), "");
  const DebugTracesOn traces;
  EXPECT_EQ(rejected(), "Invalid latitude or longitude string.\nInvalid latitude or longitude string.\n");
}

TEST(LocationHelper, WritesDMSDMMAndSignedDecimalText) {
  struct Case {
    double value;
    bool isLatitude;
    std::string dms, dmm, normalized;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Case> cases = {
      {48.858222, true, "48°51'29.599\"N", "48°51.49332'N", "+48.858222"},
      {2.2945, false, "2°17'40.200\"E", "2°17.67000'E", "+2.294500"},
      {-0.5, true, "0°30'0.000\"S", "0°30.00000'S", "-0.500000"},
      {-33.8688, true, "33°52'7.680\"S", "33°52.12800'S", "-33.868800"},
      {-151.2093, false, "151°12'33.480\"W", "151°12.55800'W", "-151.209300"},
      {0.0, false, "0°0'0.000\"E", "0°0.00000'E", "+0.000000"},
      {-0.0, true, "0°0'0.000\"N", "0°0.00000'N", "+0.000000"},
      {180.0, false, "180°0'0.000\"E", "180°0.00000'E", "+180.000000"},
      // Too small for six decimals: in full, keeping the hemisphere, never in exponent form.
      {-0.0000001, false, "0°0'0.000\"W", "0°0.00001'W", "-0.0000001"},
      {0.0000004, true, "0°0'0.001\"N", "0°0.00002'N", "+0.0000004"},
      {-1.5e-9, true, "0°0'0.000\"S", "0°0.00000'S", "-0.0000000015"},
      {-0.0000006, true, "0°0'0.002\"S", "0°0.00004'S", "-0.000001"},
      {nan, true, "", "", ""},
      {std::numeric_limits<double>::infinity(), false, "", "", ""},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.value);
    EXPECT_EQ(helper().formatToDMS(c.value, c.isLatitude), c.dms) << what;
    EXPECT_EQ(helper().formatToDMM(c.value, c.isLatitude), c.dmm) << what;
    EXPECT_EQ(helper().formatToNormalizedDecimal(c.value), c.normalized) << what;
  }
  EXPECT_EQ(helper().formatToDMS(1e300, true), "") << "too large for whole degrees";
  EXPECT_EQ(helper().formatToDMM(-1e300, false), "");
  // What is written reads back as the same position, and the normalized text as itself.
  for (const double value : {-0.0000001, 1.5e-9}) {
    const std::string normalized = helper().formatToNormalizedDecimal(value);
    EXPECT_EQ(helper().parseCoordinateString(normalized).latitude, value) << normalized;
  }
  for (const double value : {48.858222, -33.8688, 2.2945, -0.5}) {
    EXPECT_NEAR(*helper().parseCoordinateString(helper().formatToDMS(value, true)).latitude, value, 1e-5);
    EXPECT_NEAR(*helper().parseCoordinateString(helper().formatToDMM(value, true)).latitude, value, 1e-5);
  }
}

// The DMS and DMM texts of a position the editor shows (six decimals) read back as that position
// at six decimals: a copied text pasted back is no edit.
TEST(LocationHelper, CopiedTextsReadBackAsTheSixDecimalsTheyWereMadeFrom) {
  std::mt19937_64 random(84);
  std::uniform_int_distribution<std::int64_t> micro(-180'000'000, 180'000'000);
  std::vector<std::int64_t> values{-33'856'784, 151'215'297, 0, 1, -1, 89'999'999, -90'000'000, 180'000'000,
                                   47'999'999, 59'999'999, 10'100'000, 500'001, -179'999'999};
  for (int i = 0; i < 20000; ++i) values.push_back(micro(random));
  for (const std::int64_t value : values) {
    const double position = static_cast<double>(value) / 1e6;
    const bool isLatitude = std::fabs(position) <= 90;
    const std::string shown = helper().formatToNormalizedDecimal(position);
    for (const std::string& copied : {helper().formatToDMS(position, isLatitude), helper().formatToDMM(position, isLatitude)}) {
      const auto parsed = helper().parseCoordinateString(isLatitude ? copied + ", 0" : "0, " + copied);
      const auto read = isLatitude ? parsed.latitude : parsed.longitude;
      ASSERT_TRUE(read.has_value()) << copied;
      ASSERT_EQ(helper().formatToNormalizedDecimal(*read), shown) << copied;
    }
  }
}

// Seconds or minutes that round up to 60 are written as 0 and carry into the field before them,
// up to the degrees; values just short of that carry nothing.
TEST(LocationHelper, CarriesRoundedSecondsAndMinutesIntoTheFieldBefore) {
  struct Case {
    double value;
    bool isLatitude;
    std::string dms, dmm;
  };
  const std::vector<Case> cases = {
      {10.1, true, "10°6'0.000\"N", "10°6.00000'N"},
      {20.2, false, "20°12'0.000\"E", "20°12.00000'E"},
      {47.9999999, true, "48°0'0.000\"N", "47°59.99999'N"},
      {47.99999999, true, "48°0'0.000\"N", "48°0.00000'N"},
      {59.99999999, true, "60°0'0.000\"N", "60°0.00000'N"},
      {179.99999999, false, "180°0'0.000\"E", "180°0.00000'E"},
      {-47.99999999, true, "48°0'0.000\"S", "48°0.00000'S"},
      {-20.2, false, "20°12'0.000\"W", "20°12.00000'W"},
      {-0.00000001, true, "0°0'0.000\"S", "0°0.00000'S"},
      {48.99999, true, "48°59'59.964\"N", "48°59.99940'N"},
      {-2.9999, false, "2°59'59.640\"W", "2°59.99400'W"},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.value);
    EXPECT_EQ(helper().formatToDMS(c.value, c.isLatitude), c.dms) << what;
    EXPECT_EQ(helper().formatToDMM(c.value, c.isLatitude), c.dmm) << what;
  }
}

TEST(LocationHelper, ShortensAndSignsDecimalText) {
  const std::vector<std::pair<std::pair<std::string, int>, std::string>> truncations = {
      {{"+48.858222", 3}, "+48.858…"}, {{"+2.29", 3}, "+2.29"}, {{"12", 3}, "12"},
      {{"+1.2345", 3}, "+1.234…"},     {{"+1.234", 3}, "+1.234"}, {{"-0.5", 0}, "-0.…"},
  };
  for (const auto& [input, expected] : truncations) {
    EXPECT_EQ(helper().truncateDecimalString(input.first, input.second), expected) << input.first;
  }
  using Signed = std::optional<std::pair<std::string, std::string>>;
  EXPECT_EQ(helper().addPlusOrMinusToValues("48.85", "-2.3"), Signed({"+48.85", "-2.3"}));
  EXPECT_EQ(helper().addPlusOrMinusToValues("2", "0.00001"), Signed({"+2.0", "+1e-05"}));
  EXPECT_EQ(helper().addPlusOrMinusToValues("-0.0", "0"), Signed({"+0.0", "+0.0"}));
  EXPECT_EQ(helper().addPlusOrMinusToValues("abc", "1"), none);
  EXPECT_EQ(helper().addPlusOrMinusToValues("1", "1,5"), none);
}

TEST(LocationHelper, ReverseGeocodesLaterOnTheMainThread) {
  const auto mainQueue = platform::PumpedMainExecutor::install();
  std::vector<std::string> localities;
  const auto record = [&](const std::vector<LocationHelper::Placemark>& placemarks) {
    EXPECT_TRUE(platform::MainQueue::isMainThread());
    for (const auto& placemark : placemarks) localities.push_back(placemark.locality);
  };
  helper().retrieveLocationDescription({-91, 0}, record);  // out of range: no answer at all
  helper().retrieveLocationDescription({48.8566, 2.3522}, record);
  EXPECT_TRUE(localities.empty());
  ASSERT_TRUE(mainQueue->runUntil([&] { return !localities.empty(); }, 30));
  mainQueue->drain();
  EXPECT_EQ(localities, std::vector<std::string>{"Paris 04 Hôtel-de-Ville"});
}
