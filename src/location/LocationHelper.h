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

  // Which hemisphere letters a coordinate takes: by its axis (N and S for a latitude, E and W for
  // a longitude), or any of the four (to tell why a text did not read).
  enum class Letters { byAxis, any };

  static LocationHelper& shared();

  // "lat, lon" (split at every comma: two parts give both values, one part the latitude only,
  // more give neither), each part in any accepted form. Numbers are decimal ("0x10" reads as
  // nothing), minutes and seconds are below 60 ("10 75 N" reads as nothing), and a letter of the
  // other axis is no hemisphere ("12.5 W" reads as no latitude).
  ParsedCoordinates parseCoordinateString(std::string_view text, Letters letters = Letters::byAxis) const;
  std::optional<double> parseDMS(std::string_view text) const;
  std::optional<double> parseDMM(std::string_view text) const;
  // The coordinate editor's two fields; a whole pair may be pasted into either. Empty fields read as 0.
  ParsedCoordinates parseCoordinateFields(std::string_view latitudeInput, std::string_view longitudeInput,
                                          Letters letters = Letters::byAxis) const;

  // Two plain decimal texts; traces "Invalid latitude or longitude string." when either is not one.
  std::optional<Coordinate> coordinateFromDD(std::string_view latitudeString, std::string_view longitudeString) const;
  // A file's stored GPS values with their references ("N", "north", "S", "south", "E", "east", "W",
  // "west", in any case). The reference decides the hemisphere whatever sign the value carries.
  std::optional<Coordinate> createCLLocationCoordinate2DFrom(std::string_view latitude, std::string_view longitude,
                                                             std::string_view latitudeRef,
                                                             std::string_view longitudeRef) const;

  // 48°51'29.599"N; 2°17.67000'E; +48.858222 (a value too small for six decimals in full, keeping
  // its hemisphere: -0.0000001). The DMS and DMM texts carry enough digits to read back as the same
  // six decimals. A value that is not finite (or, for DMS and DMM, beyond ±360 degrees) gives an
  // empty text.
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

  // A value read from a form that names its hemisphere, with the letter.
  struct Hemispheric {
    double value;
    char letter;  // upper case
  };
  // Negated for S and W (in any case).
  static Hemispheric hemispheric(double magnitude, std::string_view letter);
  std::optional<double> parseSingleCoordinate(std::string_view text, bool isLatitude, Letters letters) const;
  std::optional<Hemispheric> readDMS(std::string_view text) const;
  std::optional<Hemispheric> readDMM(std::string_view text) const;
  std::optional<Hemispheric> parseDecimalDegreesWithDirection(std::string_view text) const;

  const platform::RegularExpression dmsPattern;
  const platform::RegularExpression dmmPattern;
  const platform::RegularExpression directionPattern;
};

}  // namespace pellora
