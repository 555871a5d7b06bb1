/*
 * Parses the geolocation database format. A Cursor walks the bytes: first the text header, then a
 * fixed binary head plus a newline-ended name for each place, then string tables separated by
 * marker lines. decodeEntry unpacks each head into a coordinate, a population and table indices,
 * while the names are joined into one string that each entry addresses by offset and length. Any
 * failure returns no database, and it returns the reason too when `error` is given.
 */
#include "platform/geo/GeolocationFile.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

namespace pellora::platform {

namespace {

// A record is this many bytes plus at least its newline, so every record takes 14 bytes or more,
// and that bounds the place count below.
constexpr std::size_t recordHeaderSize = 13;
constexpr double coordinateSteps = 0x100000;  // positions are kept in 20 bits

// The feature codes of version 1.02, which has no table of its own.
const std::vector<std::string> featureCodesOfVersion102 = {"Other", "PPL",   "PPLA",  "PPLA2", "PPLA3", "PPLA4",
                                                           "PPLA5", "PPLC",  "PPLCH", "PPLF",  "PPLG",  "PPLL",
                                                           "PPLR",  "PPLS",  "STLMT", "PPLX"};

// Walks the bytes line by line.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

  // The next line without its newline; nothing at the end or when no newline ends it.
  std::optional<std::string_view> line() {
    const std::size_t end = bytes_.find('\n', position_);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view text = bytes_.substr(position_, end - position_);
    position_ = end + 1;
    return text;
  }

  // The next `count` bytes, then the rest of their line.
  std::optional<std::pair<std::string_view, std::string_view>> record(std::size_t count) {
    // The check compares against the remaining length, so position_ + count cannot overflow. The
    // head is cut by length rather than by line because its binary bytes may include newline
    // bytes.
    if (bytes_.size() - position_ < count) return std::nullopt;
    const std::string_view head = bytes_.substr(position_, count);
    position_ += count;
    const auto rest = line();
    if (!rest) return std::nullopt;
    return std::pair(head, *rest);
  }

  std::size_t position() const { return position_; }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
};

// A line that ends a table: four NUL bytes and the number of the table that follows.
bool isMarker(std::string_view line) { return line.size() == 5 && line.substr(0, 4) == std::string_view("\0\0\0\0", 4); }

// Stores the reason only when the caller asked for it, and always returns nullopt so that callers
// can return the result directly.
std::optional<GeolocationDatabase> failure(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return std::nullopt;
}

// Reads the byte through unsigned char so that bytes of 0x80 and above do not turn negative where
// char is signed.
unsigned byteAt(std::string_view bytes, std::size_t index) { return static_cast<unsigned char>(bytes[index]); }

// One table's lines up to its marker; the marker's number goes to `next`.
bool readTable(Cursor& cursor, std::vector<std::string>& table, unsigned& next) {
  while (const auto line = cursor.line()) {
    if (isMarker(*line)) {
      next = byteAt(*line, 4);
      return true;
    }
    table.emplace_back(*line);
  }
  return false;
}

GeolocationDatabase::Entry decodeEntry(std::string_view head, bool version102) {
  // Each coordinate is a 20-bit value made of two whole bytes plus one nibble of byte 2: the high
  // nibble for latitude, the low nibble for longitude.
  const unsigned latitudeHigh = byteAt(head, 0) << 8 | byteAt(head, 1);
  const unsigned lowBits = byteAt(head, 2);
  const unsigned longitudeHigh = byteAt(head, 3) << 8 | byteAt(head, 4);
  const unsigned latitude = latitudeHigh << 4 | lowBits >> 4;
  const unsigned longitude = longitudeHigh << 4 | (lowBits & 0x0f);
  const unsigned populationByte = byteAt(head, 6);
  const unsigned regionWord = byteAt(head, 7) << 8 | byteAt(head, 8);
  const unsigned subregionWord = byteAt(head, 9) << 8 | byteAt(head, 10);
  // Population as "N.Fe+E": one digit, one decimal, an exponent.
  const double mantissa = (populationByte & 0x0f) + (regionWord >> 12) / 10.0;
  GeolocationDatabase::Entry entry;
  // The values scale to the full range: a latitude of 0x80000 gives 0x80000 * 180 / 0x100000 - 90
  // = 0 degrees.
  entry.coordinate = {latitude * 180.0 / coordinateSteps - 90, longitude * 360.0 / coordinateSteps - 180};
  // For example, a population byte of 0x35 and a region word whose top nibble is 2 give a mantissa
  // of 5.2, and 5.2 * 10^3 = 5200.
  entry.population = std::round(mantissa * std::pow(10.0, populationByte >> 4));
  entry.country = static_cast<std::uint8_t>(byteAt(head, 5));
  // The region word's top four bits belong to the population, so only its low 12 bits index the
  // region table.
  entry.region = static_cast<std::uint16_t>(regionWord & 0x0fff);
  // For version 1.02 the top bit of the subregion word is masked off, leaving 15 bits.
  entry.subregion = static_cast<std::uint16_t>(version102 ? subregionWord & 0x7fff : subregionWord);
  // Only the low six bits of byte 12 index the feature codes, and byte 11 is not read.
  entry.featureCode = static_cast<std::uint8_t>(byteAt(head, 12) & 0x3f);
  return entry;
}

}  // namespace

std::optional<GeolocationDatabase> GeolocationFile::read(const std::filesystem::path& path, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return failure(error, "Cannot open " + path.string());
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) return failure(error, "Cannot read " + path.string());
  return parse(bytes, error);
}

std::optional<GeolocationDatabase> GeolocationFile::parse(std::string_view bytes, std::string* error) {
  Cursor cursor(bytes);
  // "GeolocationV.VV\tNNNN"
  const auto header = cursor.line();
  constexpr std::string_view magic = "Geolocation";
  if (!header || !header->starts_with(magic)) return failure(error, "Not a geolocation database");
  const std::size_t tab = header->find('\t');
  if (tab == std::string_view::npos) return failure(error, "Bad geolocation database header");
  const std::string_view version = header->substr(magic.size(), tab - magic.size());
  if (version != "1.02" && version != "1.03") {
    return failure(error, "Unsupported geolocation database version " + std::string(version));
  }
  const bool version102 = version == "1.02";
  std::size_t count = 0;
  const std::string_view countText = header->substr(tab + 1);
  // from_chars reads leading digits only; the header is refused if there are no digits at all or
  // if the number is too large for size_t.
  const auto [end, problem] = std::from_chars(countText.data(), countText.data() + countText.size(), count);
  if (problem != std::errc() || end == countText.data()) return failure(error, "Bad geolocation database header");
  if (!cursor.line()) return failure(error, "Truncated geolocation database");  // the comment
  // Each place needs at least 14 bytes, so a larger count cannot fit in the input; it is refused
  // before it can size the reservations below.
  if (count > bytes.size() / (recordHeaderSize + 1)) return failure(error, "Bad geolocation database header");

  std::vector<GeolocationDatabase::Entry> entries;
  entries.reserve(count);
  std::string names;
  names.reserve(count * 10);
  for (std::size_t index = 0; index < count; ++index) {
    const auto record = cursor.record(recordHeaderSize);
    if (!record) return failure(error, "Truncated geolocation database");
    auto entry = decodeEntry(record->first, version102);
    entry.nameOffset = static_cast<std::uint32_t>(names.size());
    entry.nameLength = static_cast<std::uint32_t>(record->second.size());
    names += record->second;
    entries.push_back(entry);
  }
  const auto endOfPlaces = cursor.line();
  // The records must be followed directly by a marker numbered 1, which catches a count that does
  // not match the records.
  if (!endOfPlaces || !isMarker(*endOfPlaces) || byteAt(*endOfPlaces, 4) != 1) {
    return failure(error, "Bad number of places in the geolocation database");
  }

  std::array<std::vector<std::string>, 5> tables;  // countries, regions, subregions, time zones, feature codes
  unsigned next = 1;
  // A marker numbered 0 ends the tables early and leaves the rest empty; in version 1.03 an empty
  // feature-code table makes every feature code "Other".
  for (std::size_t table = 0; table < tables.size() && next != 0; ++table) {
    if (!readTable(cursor, tables[table], next)) return failure(error, "Truncated geolocation database");
  }
  // Version 1.02 has no feature-code table, so the built-in list replaces tables[4]. The time
  // zones in tables[3] are never used.
  auto featureCodes = version102 ? featureCodesOfVersion102 : std::move(tables[4]);
  // For a code without a space, find returns npos and substr keeps the whole code.
  for (std::string& code : featureCodes) code = code.substr(0, code.find(' '));  // "PPLX section of ..."
  return GeolocationDatabase(std::move(entries), std::move(names), std::move(tables[0]), std::move(tables[1]),
                             std::move(tables[2]), std::move(featureCodes));
}

}  // namespace pellora::platform
