/*
 * Tests GeolocationFile::parse on bytes that the geolocationFile fixture helper builds from
 * FixturePlace rows, along with a set of damaged variants. It also checks reading from a missing
 * path and reading the database found at GeolocationService::defaultDatabasePath.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GeolocationFixture.h"
#include "platform/geo/GeolocationFile.h"
#include "platform/geo/GeolocationService.h"

using namespace pellora::platform;
using pellora::testing::FixturePlace;
using pellora::testing::geolocationFile;

namespace {
// Going by the assertions, each row is name, latitude, longitude, country code, country, region,
// subregion, feature code and population. Fakaofo's empty subregion covers an empty field.
const std::vector<FixturePlace> fixturePlaces = {
    {"Bushwick", 40.6942, -73.9188, "US", "United States", "New York", "Kings County", "PPLX", 110000},
    {"Zürich", 47.3667, 8.55, "CH", "Switzerland", "Zurich", "Bezirk Zürich", "PPLA", 341730},
    {"Fakaofo", -9.3653, -171.2147, "TK", "Tokelau", "Fakaofo", "", "PPL", 2000},
};
}  // namespace

TEST(GeolocationFile, ReadsPlacesWithTheirNamesAndTables) {
  std::string error;
  const auto database = GeolocationFile::parse(geolocationFile(fixturePlaces), &error);
  ASSERT_TRUE(database) << error;
  ASSERT_EQ(database->placeCount(), 3u);
  const auto zurich = database->place(1);
  EXPECT_EQ(zurich.name, "Zürich");
  EXPECT_EQ(zurich.region, "Zurich");
  EXPECT_EQ(zurich.subregion, "Bezirk Zürich");
  EXPECT_EQ(zurich.countryCode, "CH");
  EXPECT_EQ(zurich.country, "Switzerland");
  EXPECT_EQ(zurich.featureCode, "PPLA");
  // 341730 rounded to two significant digits gives 340000.
  EXPECT_EQ(zurich.population, 340000) << "kept as two significant digits";
  // Positions are kept in 20 bits: within 0.0002 degrees.
  EXPECT_NEAR(zurich.coordinate.latitude, 47.3667, 0.0002);
  // The tolerance doubles because longitude spans 360 degrees: 360/2^20 ≈ 0.00034, against
  // 180/2^20 ≈ 0.00017 for latitude.
  EXPECT_NEAR(zurich.coordinate.longitude, 8.55, 0.0004);
  const auto fakaofo = database->place(2);
  EXPECT_NEAR(fakaofo.coordinate.latitude, -9.3653, 0.0002);
  EXPECT_NEAR(fakaofo.coordinate.longitude, -171.2147, 0.0004);
  EXPECT_EQ(fakaofo.subregion, "");
  EXPECT_EQ(database->place(0).featureCode, "PPLX");
}

TEST(GeolocationFile, RefusesDamagedFiles) {
  const std::string good = geolocationFile(fixturePlaces);
  // The count case swaps the header line for one announcing four places while keeping the three
  // real rows. The cuts keep the first 60 bytes, or everything except the last 12.
  const std::vector<std::pair<const char*, std::string>> damaged = {
      {"empty", ""},
      {"not a database", "GIF89a\n"},
      {"unknown version", geolocationFile(fixturePlaces, "2.00")},
      {"more places announced than present", "Geolocation1.03\t4" + good.substr(good.find('\n'))},
      {"cut in the places", good.substr(0, 60)},
      {"cut in the tables", good.substr(0, good.size() - 12)},
  };
  for (const auto& [what, bytes] : damaged) {
    std::string error;
    EXPECT_FALSE(GeolocationFile::parse(bytes, &error)) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
  std::string error;
  // A missing file must fail with an error that names the path.
  EXPECT_FALSE(GeolocationFile::read("/nonexistent/Geolocation.dat", &error));
  EXPECT_NE(error.find("/nonexistent/Geolocation.dat"), std::string::npos);
}

// This test depends on the installed database, and its loop stops at the first place matching
// Paris.
TEST(GeolocationFile, ReadsTheDatabaseThatShipsWithExifTool) {
  std::string error;
  const auto database = GeolocationFile::read(GeolocationService::defaultDatabasePath(), &error);
  ASSERT_TRUE(database) << error;
  EXPECT_GT(database->placeCount(), 100000u);
  bool sawParis = false;
  for (std::size_t index = 0; index < database->placeCount() && !sawParis; ++index) {
    const auto place = database->place(index);
    sawParis = place.name == "Paris" && place.country == "France" && place.region == "Île-de-France";
  }
  EXPECT_TRUE(sawParis);
}
