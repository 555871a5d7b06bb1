// Reverse geocodes the same random land points (near random places of the database, so on land)
// through our geocoder and through ExifTool's own Geolocation module, driven once in one Perl
// process, in one run. Prints each side's load time and time per query, how often both name the
// same place, and last ratio=<ours per query / ExifTool per query>; the goal is at most 0.05, with
// our load under 1 second.
//   reverse_geocoding_bench [POINTS]    (10000 by default)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Process.h"
#include "platform/core/Resources.h"
#include "platform/geo/GeolocationFile.h"
#include "platform/geo/GeolocationService.h"
#include "platform/geo/ReverseGeocoder.h"

using namespace pellora::platform;

namespace {
double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "reverse_geocoding_bench: %s\n", message.c_str());
  std::exit(1);
}

// Loads the database, queries nothing: what the first request pays once.
std::unique_ptr<ReverseGeocoder> load(double& seconds) {
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  auto database = GeolocationFile::read(GeolocationService::defaultDatabasePath(), &error);
  if (!database) fail(error);
  auto geocoder = std::make_unique<ReverseGeocoder>(std::move(*database));
  seconds = secondsSince(start);
  return geocoder;
}

// Points within about 10 km of random places, written as text so both sides read the same numbers.
std::vector<std::string> landPoints(const GeolocationDatabase& database, int count) {
  std::mt19937 random(20261214);
  std::uniform_int_distribution<std::size_t> anyPlace(0, database.placeCount() - 1);
  std::uniform_real_distribution<double> offset(-0.09, 0.09);
  std::vector<std::string> points;
  for (int index = 0; index < count; ++index) {
    const auto place = database.place(anyPlace(random)).coordinate;
    char text[64];
    std::snprintf(text, sizeof text, "%.6f,%.6f", std::clamp(place.latitude + offset(random), -90.0, 90.0),
                  std::clamp(place.longitude + offset(random), -180.0, 180.0));
    points.emplace_back(text);
  }
  return points;
}

struct ExifToolRun {
  double loadSeconds = 0;
  double querySeconds = 0;
  std::vector<std::string> cities;
};

// One Perl process: load the module (which reads the database), then look up every point.
ExifToolRun throughExifTool(const std::filesystem::path& pointsFile, std::size_t count) {
  static const char* const script = R"perl(
use strict;
use Time::HiRes qw(time);
my $start = time;
require Image::ExifTool::Geolocation;
my $load = time - $start;
open(my $in, '<', $ARGV[0]) or die "cannot read $ARGV[0]\n";
chomp(my @points = <$in>);
my @cities;
$start = time;
foreach my $point (@points) {
    my ($found) = Image::ExifTool::Geolocation::Geolocate($point);
    push @cities, $found ? (Image::ExifTool::Geolocation::GetEntry($$found[0]))[0] : '';
}
my $query = time - $start;
print "$load $query\n", map("$_\n", @cities);
)perl";
  Process::Options options;
  options.executable = "perl";
  options.arguments = {"-I", (resourcesDirectory() / "exiftool" / "lib").string(), "-e", script, pointsFile.string()};
  options.output = Process::Output::pipe;
  std::string error;
  const auto perl = Process::launch(options, &error);
  if (!perl) fail("cannot start perl: " + error);
  std::istringstream answer(perl->readOutputToEnd());
  if (perl->waitUntilExit() != 0) fail("ExifTool's lookup failed");
  ExifToolRun run;
  answer >> run.loadSeconds >> run.querySeconds;
  answer.ignore();
  for (std::string city; std::getline(answer, city);) run.cities.push_back(city);
  if (run.cities.size() != count) fail("ExifTool answered " + std::to_string(run.cities.size()) + " points");
  return run;
}
}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  if (count <= 0) fail("the number of points must be positive");

  double loadSeconds = 0;
  const auto geocoder = load(loadSeconds);
  const auto points = landPoints(geocoder->database(), count);
  const auto pointsFile = std::filesystem::temp_directory_path() / ("pellora-geocoding-" + std::to_string(getpid()));
  {
    std::ofstream out(pointsFile);
    for (const auto& point : points) out << point << '\n';
  }

  std::vector<LocationCoordinate2D> coordinates;
  for (const auto& point : points) {
    coordinates.push_back({std::strtod(point.c_str(), nullptr), std::strtod(point.c_str() + point.find(',') + 1, nullptr)});
  }
  std::vector<Placemark> placemarks;
  placemarks.reserve(coordinates.size());
  const auto start = std::chrono::steady_clock::now();
  for (const auto& coordinate : coordinates) placemarks.push_back(geocoder->placemark(coordinate));
  const double oursPerQuery = secondsSince(start) / count;

  const ExifToolRun exiftool = throughExifTool(pointsFile, points.size());
  std::filesystem::remove(pointsFile);
  const double exiftoolPerQuery = exiftool.querySeconds / count;

  int same = 0;
  for (int index = 0; index < count; ++index) {
    const Placemark& ours = placemarks[static_cast<std::size_t>(index)];
    const std::string& city = ours.subLocality.empty() ? ours.locality : ours.subLocality;
    same += city == exiftool.cities[static_cast<std::size_t>(index)];
  }
  std::printf("points: %d land points\n", count);
  std::printf("ours: load %.3f s, %.2f us per query\n", loadSeconds, oursPerQuery * 1e6);
  std::printf("ExifTool: load %.3f s, %.2f us per query\n", exiftool.loadSeconds, exiftoolPerQuery * 1e6);
  std::printf("same place named: %d of %d\n", same, count);
  std::printf("ratio=%.4f\n", oursPerQuery / exiftoolPerQuery);
  return 0;
}
