/*
 * Checks reverse geocoding at three levels: the placemarks ReverseGeocoder gives for known points
 * of the real database, PlaceGrid's nearest-place lookup against a scan of every place, and
 * Geocoder's asynchronous answers on the main queue. The real database is read once through
 * realGeocoder, whose database also feeds the grid tests. Distances come from a haversine helper
 * using PlaceGrid's own earth radius, so grid and scan can be compared to a millionth of a
 * kilometre. The Geocoder tests install a pumped main queue and run it until the expected answers
 * have arrived.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "GeolocationFixture.h"
#include "platform/core/MainQueue.h"
#include "platform/core/PumpedMainExecutor.h"
#include "platform/geo/Geocoder.h"
#include "platform/geo/GeolocationFile.h"
#include "platform/geo/GeolocationService.h"
#include "platform/geo/PlaceGrid.h"
#include "platform/geo/ReverseGeocoder.h"

using namespace pellora::platform;

namespace {
// Built once, on first call; when the file cannot be read the failure is recorded and an empty
// database is used, so the cases below fail on their expectations instead of stopping the run.
const ReverseGeocoder& realGeocoder() {
  static const auto geocoder = [] {
    std::string error;
    auto database = GeolocationFile::read(GeolocationService::defaultDatabasePath(), &error);
    if (!database) ADD_FAILURE() << error;
    return std::make_unique<ReverseGeocoder>(database ? std::move(*database) : GeolocationDatabase());
  }();
  return *geocoder;
}

double greatCircleKilometres(LocationCoordinate2D a, LocationCoordinate2D b) {
  const double toRadians = M_PI / 180;
  const double dLatitude = (b.latitude - a.latitude) * toRadians;
  const double dLongitude = (b.longitude - a.longitude) * toRadians;
  // h is the haversine term sin²(Δφ/2) + cos φ₁ cos φ₂ sin²(Δλ/2); rounding can push its root just
  // above 1, where asin has no real value, hence the clamp below.
  const double h = std::pow(std::sin(dLatitude / 2), 2) + std::cos(a.latitude * toRadians) *
                                                              std::cos(b.latitude * toRadians) *
                                                              std::pow(std::sin(dLongitude / 2), 2);
  return 2 * PlaceGrid::earthRadiusKilometres * std::asin(std::min(1.0, std::sqrt(h)));
}

// The nearest place within the limit by looking at every place.
std::optional<double> bruteForceDistance(const GeolocationDatabase& database, LocationCoordinate2D point, double limit) {
  // Stays empty until a place lies within the limit; the strict comparison keeps the first of
  // equally near places, though only the distance is returned.
  std::optional<double> best;
  for (const auto& entry : database.entries()) {
    const double distance = greatCircleKilometres(point, entry.coordinate);
    if (distance <= limit && (!best || distance < *best)) best = distance;
  }
  return best;
}

// Arguments run from the smallest area out to the country; every other Placemark field keeps its
// default, so the comparisons below require those fields to equal their defaults too.
Placemark placemark(const char* locality, const char* subLocality, const char* subregion, const char* region,
                    const char* country) {
  Placemark expected;
  expected.locality = locality;
  expected.subLocality = subLocality;
  expected.subAdministrativeArea = subregion;
  expected.administrativeArea = region;
  expected.country = country;
  return expected;
}
}  // namespace

TEST(ReverseGeocoder, NamesKnownPointsFromTheRealDatabase) {
  struct Case {
    const char* what;
    LocationCoordinate2D point;
    Placemark expected;
  };
  const std::vector<Case> cases = {
      {"central Paris", {48.8566, 2.3522},
       placemark("Paris 04 Hôtel-de-Ville", "", "Paris", "Île-de-France", "France")},
      {"Sydney", {-33.8688, 151.2093}, placemark("Sydney", "", "", "New South Wales", "Australia")},
      {"a section of a city", {40.6782, -73.9442},
       placemark("Kings", "Bushwick", "Kings County", "New York", "United States")},
      {"near the antimeridian", {-16.75, 179.6},
       placemark("Savusavu", "", "Cakaudrove Province", "Northern", "Fiji")},
      {"Svalbard", {78.22, 15.65}, placemark("Longyearbyen", "", "Spitsbergen", "Svalbard", "Svalbard and Jan Mayen")},
      {"mid-Atlantic", {0, -30}, Placemark{}},
      // ExifTool's own geolocation names the nearest place at any distance: Am Timan, Chad, 51.8 km
      // away, and Papatowai, New Zealand, 3,480 km from McMurdo Station.
      {"51.8 km from the nearest place", {10.577869, 20.258191}, Placemark{}},
      {"McMurdo Station, Antarctica", {-77.84, 166.69}, Placemark{}},
      {"just across the antimeridian from Fiji, over 50 km away", {-16.8, -179.99}, Placemark{}},
      {"the North Pole", {90, 0}, Placemark{}},
      {"the South Pole", {-90, 180}, Placemark{}},
      {"not a coordinate", {std::numeric_limits<double>::quiet_NaN(), 0}, Placemark{}},
  };
  // Whole placemarks are compared, so a point with no place within reach must give a Placemark
  // with every field at its default.
  for (const Case& c : cases) EXPECT_EQ(realGeocoder().placemark(c.point), c.expected) << c.what;
  // The Fiji point is named although its place is about 28.6 km away, within the reach that leaves
  // the 51.8 km point unnamed.
  EXPECT_NEAR(realGeocoder().nearestPlace({-16.75, 179.6})->distanceKilometres, 28.6, 0.5);
}

TEST(PlaceGrid, FindsWhatAScanOfEveryPlaceFinds) {
  const auto& database = realGeocoder().database();
  const PlaceGrid grid(database);
  // A fixed seed gives the same points on every run, so a failure can be repeated.
  std::mt19937 random(20261214);
  std::uniform_real_distribution<double> latitude(-90, 90), longitude(-180, 180), nearby(-0.6, 0.6);
  std::uniform_int_distribution<std::size_t> anyPlace(0, database.placeCount() - 1);
  // Fixed points at and beside the poles and on both sides of the antimeridian, the edges of the
  // coordinate range.
  std::vector<LocationCoordinate2D> points = {{90, 0}, {-90, 0}, {89.9, 45}, {0, 180}, {0, -180}, {65.9, -169}};
  for (int index = 0; index < 100; ++index) points.push_back({latitude(random), longitude(random)});
  for (int index = 0; index < 100; ++index) {
    const auto around = database.place(anyPlace(random)).coordinate;
    // Points within 0.6° of a real place mostly have a place within the limit; latitude is clamped
    // to the poles and longitude wrapped back into range, e.g. 179.8 + 0.5 = 180.3 becomes -179.7.
    points.push_back({std::clamp(around.latitude + nearby(random), -90.0, 90.0),
                      std::remainder(around.longitude + nearby(random), 360.0)});
  }
  for (const double limit : {50.0, 400.0}) {
    for (const auto& point : points) {
      const auto found = grid.nearest(point, limit);
      const auto expected = bruteForceDistance(database, point, limit);
      // Both must agree on whether anything lies within the limit, then on its distance;
      // recomputing the distance of the returned index catches a right distance reported with the
      // wrong place.
      ASSERT_EQ(found.has_value(), expected.has_value()) << point.latitude << ", " << point.longitude;
      if (expected) {
        EXPECT_NEAR(found->distanceKilometres, *expected, 1e-6) << point.latitude << ", " << point.longitude;
        EXPECT_NEAR(greatCircleKilometres(point, database.place(found->index).coordinate), *expected, 1e-6);
      }
    }
  }
}

TEST(PlaceGrid, LooksAcrossTheAntimeridianAndStopsAtTheLimit) {
  const auto database = GeolocationFile::parse(pellora::testing::geolocationFile({
      {"East", 10, 179.95, "FJ", "Fiji", "R", "S", "PPL", 2000},
      {"Far", 10, 179.0, "FJ", "Fiji", "R", "S", "PPL", 2000},
  }));
  ASSERT_TRUE(database);
  const PlaceGrid grid(*database);
  // The query lies 0.1° of longitude from East across the antimeridian: at latitude 10° that is
  // about 0.1 × 111.195 × cos 10° ≈ 10.95 km.
  const auto across = grid.nearest({10, -179.95}, 50);
  ASSERT_TRUE(across);
  EXPECT_EQ(database->place(across->index).name, "East");
  EXPECT_NEAR(across->distanceKilometres, 0.1 * 111.195 * std::cos(10 * M_PI / 180), 0.1);
  // From -179.0, Far is 2° of longitude away (about 219 km) and East 1.05° (about 115 km), both
  // beyond 50 km.
  EXPECT_FALSE(grid.nearest({10, -179.0}, 50)) << "Far is over 100 km away";
  // Coordinates outside the valid ranges find nothing.
  EXPECT_FALSE(grid.nearest({91, 0}, 50));
  EXPECT_FALSE(grid.nearest({0, 180.5}, 50));
}

TEST(Geocoder, AnswersOnTheMainQueueWithOnePlacemark) {
  const auto mainQueue = PumpedMainExecutor::install();
  Geocoder geocoder;
  std::vector<std::vector<Placemark>> answers;
  std::vector<bool> onMainThread;
  const auto record = [&](const std::vector<Placemark>& placemarks) {
    answers.push_back(placemarks);
    onMainThread.push_back(MainQueue::isMainThread());
  };
  // Invalid coordinates get no answer; the valid one after them tells when they would have had one.
  geocoder.reverseGeocodeLocation({91, 0}, record);
  geocoder.reverseGeocodeLocation({0, -180.01}, record);
  geocoder.reverseGeocodeLocation({std::numeric_limits<double>::infinity(), 0}, record);
  geocoder.reverseGeocodeLocation({0, -30}, record);
  geocoder.reverseGeocodeLocation({-33.8688, 151.2093}, record);
  EXPECT_TRUE(answers.empty()) << "answers come later, never inside the call";
  ASSERT_TRUE(mainQueue->runUntil([&] { return answers.size() == 2; }, 30));
  EXPECT_EQ(answers[0], std::vector<Placemark>{Placemark{}}) << "at sea: one placemark with empty fields";
  ASSERT_EQ(answers[1].size(), 1u);
  EXPECT_EQ(answers[1][0].locality, "Sydney");
  EXPECT_EQ(onMainThread, (std::vector<bool>{true, true}));
}

// The answer at once, on a reader's thread, is the placemark the main queue is answered with.
TEST(Geocoder, AnswersAtOnceOffTheMainThreadWithTheSamePlacemark) {
  const auto mainQueue = PumpedMainExecutor::install();
  Geocoder geocoder;
  const std::vector<LocationCoordinate2D> points = {{-33.8688, 151.2093}, {40.6782, -73.9442}, {10.577869, 20.258191}};
  for (const auto& point : points) {
    std::vector<Placemark> later;
    geocoder.reverseGeocodeLocation(point, [&](const std::vector<Placemark>& placemarks) { later = placemarks; });
    std::optional<Placemark> atOnce;
    // The waiting call runs on its own thread and is joined before the main queue is pumped, so
    // its result cannot come from the queued answer.
    std::thread([&] { atOnce = geocoder.placemarkWaiting(point); }).join();
    // The third point has no place within reach, yet its answer is one empty placemark, which
    // still makes later non-empty.
    ASSERT_TRUE(mainQueue->runUntil([&] { return !later.empty(); }, 30));
    EXPECT_EQ(atOnce, later.front()) << point.latitude << ", " << point.longitude;
  }
  EXPECT_EQ(geocoder.placemarkWaiting({91, 0}), std::nullopt);
  GeolocationService missing("/nonexistent/Geolocation.dat");
  // Without a readable database the waiting call gives no placemark rather than an empty one.
  EXPECT_EQ(Geocoder(missing).placemarkWaiting({48.8566, 2.3522}), std::nullopt);
}

TEST(Geocoder, WithoutItsDatabaseNeverAnswers) {
  const auto mainQueue = PumpedMainExecutor::install();
  bool answered = false;
  {
    GeolocationService missing("/nonexistent/Geolocation.dat");
    Geocoder geocoder(missing);
    geocoder.reverseGeocodeLocation({48.8566, 2.3522}, [&](const std::vector<Placemark>&) { answered = true; });
  }  // the service's queue has run everything given to it
  // Any answer would have been put on the main queue by now, so draining it shows that none was.
  mainQueue->drain();
  EXPECT_FALSE(answered);
}
