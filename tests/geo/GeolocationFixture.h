/*
 * Turns a list of FixturePlace values into the bytes of a whole database file, held in a string
 * that tests write to disk or hand straight to the parser. After a header line with the place
 * count, each place gets a 13-byte record followed by its name line, and then come the string
 * tables those records point into. Countries, regions, subregions and feature codes are numbered
 * in order of first appearance while the places are walked, so the tables can only be written
 * after every record.
 */
#pragma once
// Small geolocation databases in ExifTool's file format, written the way ExifTool packs its entries.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace pellora::testing {

struct FixturePlace {
  std::string name;
  double latitude, longitude;
  std::string countryCode, country, region, subregion, featureCode;
  double population;
};

inline std::string geolocationFile(const std::vector<FixturePlace>& places, std::string version = "1.03") {
  std::vector<std::string> countries, regions, subregions, featureCodes{"Other", "PPL", "PPLA", "PPLX"};
  // Returns the entry's position, appending it first when absent, so repeated names share one
  // index; the feature table starts with four codes that keep fixed numbers, and "PPLC" becomes 4.
  const auto indexIn = [](std::vector<std::string>& table, const std::string& entry) {
    for (std::size_t index = 0; index < table.size(); ++index) {
      if (table[index] == entry) return static_cast<unsigned>(index);
    }
    table.push_back(entry);
    return static_cast<unsigned>(table.size() - 1);
  };
  std::string bytes = "Geolocation" + version + "\t" + std::to_string(places.size()) + "\n# 2026 test places\n";
  for (const FixturePlace& place : places) {
    // Each coordinate becomes a rounded 20-bit fraction of its range: latitude 0 gives 0.5 ×
    // 0x100000 = 0x80000, stored as its top 8 bits, middle 8 bits and a low nibble shared with
    // longitude's.
    const unsigned latitude = static_cast<unsigned>((place.latitude + 90) / 180 * 0x100000 + 0.5) & 0xfffff;
    const unsigned longitude = static_cast<unsigned>((place.longitude + 180) / 360 * 0x100000 + 0.5) & 0xfffff;
    char population[32];
    std::snprintf(population, sizeof population, "%.1e", place.population);  // "3.1e+04"
    const std::string digits(population);
    // For 341000 the text is "3.4e+05", giving mantissa 3, decimal 4 and exponent 5; only the
    // exponent's last character is read.
    const unsigned mantissa = static_cast<unsigned>(digits[0] - '0');
    const unsigned decimal = static_cast<unsigned>(digits[2] - '0');
    const unsigned exponent = static_cast<unsigned>(digits.back() - '0');
    const unsigned country = indexIn(countries, place.countryCode + place.country);
    const unsigned region = indexIn(regions, place.region);
    const unsigned subregion = indexIn(subregions, place.subregion);
    const unsigned featureCode = indexIn(featureCodes, place.featureCode);
    const unsigned char header[13] = {
        static_cast<unsigned char>(latitude >> 12),
        static_cast<unsigned char>(latitude >> 4),
        static_cast<unsigned char>((latitude & 0x0f) << 4 | (longitude & 0x0f)),
        static_cast<unsigned char>(longitude >> 12),
        static_cast<unsigned char>(longitude >> 4),
        static_cast<unsigned char>(country),
        static_cast<unsigned char>(exponent << 4 | mantissa),
        static_cast<unsigned char>(decimal << 4 | region >> 8),
        static_cast<unsigned char>(region),
        static_cast<unsigned char>(subregion >> 8),
        static_cast<unsigned char>(subregion),
        0,  // time zone
        static_cast<unsigned char>(featureCode),
    };
    bytes.append(reinterpret_cast<const char*>(header), sizeof header);
    bytes += place.name + "\n";
  }
  // Each table is one entry per line, closed by four zero bytes, the number of the section that
  // follows and a newline; the zero after the feature codes ends the file.
  const auto table = [&](const std::vector<std::string>& entries, char next) {
    for (const std::string& entry : entries) bytes += entry + "\n";
    bytes += std::string("\0\0\0\0", 4) + next + "\n";
  };
  bytes += std::string("\0\0\0\0\x01\n", 6);
  table(countries, '\x02');
  table(regions, '\x03');
  table(subregions, '\x04');
  table({"Europe/Paris"}, '\x05');
  table(featureCodes, '\0');
  return bytes;
}

}  // namespace pellora::testing
