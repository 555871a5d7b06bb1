#pragma once
// The one place where coordinate text is read and written: decimal degrees, decimal degrees with a
// hemisphere letter, degrees-minutes-seconds (DMS) and degrees-decimal-minutes (DMM) in; DMS, DMM
// and signed decimal text out; and reverse geocoding of a coordinate into placemarks. Holds no
// state; the text operations may be called from any thread, reverse geocoding from the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/RegularExpression.h"
#include "platform/geo/Geocoder.h"
#include "platform/geo/LocationCoordinate2D.h"
#include "platform/geo/Placemark.h"

namespace pellora {

class LocationHelper {
 public:
  using Coordinate = platform::LocationCoordinate2D;
  using Placemark = platform::Placemark;
  using PlacemarksClosure = std::function<void(const std::vector<Placemark>& placemarks)>;

  // A latitude and a longitude read from text; either may be absent.
  struct ParsedCoordinates {
    std::optional<double> latitude;
    std::optional<double> longitude;
    friend bool operator==(const ParsedCoordinates&, const ParsedCoordinates&) = default;
  };

  // One reverse-geocoding request: kept alive by its own completion until that has run.
  class LocationRetrievalHandler : public std::enable_shared_from_this<LocationRetrievalHandler> {
   public:
    void reverseGeocode(Coordinate location, PlacemarksClosure closure);

   private:
    platform::Geocoder geocoder;
  };

  static LocationHelper& shared();

  // "lat, lon" (split at every comma: two parts give both values, one part the latitude only,
  // more give neither), each part in any accepted form. Numbers are decimal ("0x10" reads as
  // nothing), and minutes and seconds are below 60 ("10 75 N" reads as nothing).
  ParsedCoordinates parseCoordinateString(std::string_view text) const;
  std::optional<double> parseDMS(std::string_view text) const;
  std::optional<double> parseDMM(std::string_view text) const;
  // The coordinate editor's two fields; a whole pair may be pasted into either. Empty fields read as 0.
  ParsedCoordinates parseCoordinateFields(std::string_view latitudeInput, std::string_view longitudeInput) const;

  // Two plain decimal texts; traces "Invalid latitude or longitude string." when either is not one.
  std::optional<Coordinate> coordinateFromDD(std::string_view latitudeString, std::string_view longitudeString) const;
  // A file's stored GPS values with their references ("N", "north", "S", "south", "E", "east", "W",
  // "west", in any case). The reference decides the hemisphere whatever sign the value carries.
  std::optional<Coordinate> createCLLocationCoordinate2DFrom(std::string_view latitude, std::string_view longitude,
                                                             std::string_view latitudeRef,
                                                             std::string_view longitudeRef) const;

  // 48°51'29.60"N; 2°17.670'E; +48.858222 (a value too small for six decimals in full, keeping
  // its hemisphere: -0.0000001). A value that is not finite (or, for DMS and DMM, beyond ±360
  // degrees) gives an empty text.
  std::string formatToDMS(double coordinate, bool isLatitude) const;
  std::string formatToDMM(double coordinate, bool isLatitude) const;
  std::string formatToNormalizedDecimal(double coordinate) const;

  // Keeps `after` digits after the first "." and marks a cut with "…": "+48.858222", 3 gives "+48.858…".
  std::string truncateDecimalString(std::string_view text, int after) const;
  // Both texts as their shortest decimal form with a sign: ("48.85", "-2.3") gives ("+48.85", "-2.3").
  std::optional<std::pair<std::string, std::string>> addPlusOrMinusToValues(std::string_view latitude,
                                                                            std::string_view longitude) const;

  // Calls `closure` later, on the main thread, with the coordinate's placemarks; never on failure.
  void retrieveLocationDescription(Coordinate coordinate, PlacemarksClosure closure) const;

 private:
  LocationHelper();

  std::optional<double> parseSingleCoordinate(std::string_view text) const;
  std::optional<double> parseDecimalDegreesWithDirection(std::string_view text) const;

  const platform::RegularExpression dmsPattern;
  const platform::RegularExpression dmmPattern;
  const platform::RegularExpression directionPattern;
};

}  // namespace pellora
