#include "platform/core/ByteCountFormatter.h"

#include <unicode/numberformatter.h>

#include <array>
#include <cstdint>
#include <map>
#include <utility>

namespace pellora::platform {
namespace {
struct Unit {
  const char* name;
  int fractionDigits;
};
constexpr std::array<Unit, 6> units{{{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};

std::int64_t powerOfTen(int exponent) {
  std::int64_t power = 1;
  while (exponent-- > 0) power *= 10;
  return power;
}

// Making an ICU formatter costs far more than formatting with one, and sizes are formatted once per
// file read: each thread keeps the formatters it made, by locale and number of decimals.
const icu::number::LocalizedNumberFormatter& formatterFor(const icu::Locale& where, int fractionDigits) {
  using namespace icu::number;
  thread_local std::map<std::pair<std::string, int>, LocalizedNumberFormatter> made;
  auto key = std::make_pair(std::string(where.getName()), fractionDigits);
  auto found = made.find(key);
  if (found == made.end()) {
    found = made.emplace(std::move(key), NumberFormatter::withLocale(where)
                                             .precision(Precision::maxFraction(fractionDigits)))
                .first;
  }
  return found->second;
}

// The decimals a size in a unit is shown with: KB whole, MB to one decimal, larger units to two.
int fractionDigitsOf(std::int64_t unitBytes) {
  std::int64_t bytes = ByteCountFormatter::kilobyte;
  for (const Unit& unit : units) {
    if (bytes >= unitBytes) return unit.fractionDigits;
    if (bytes > INT64_MAX / ByteCountFormatter::kilobyte) break;
    bytes *= ByteCountFormatter::kilobyte;
  }
  return units.back().fractionDigits;
}

std::string formatNumber(double value, int fractionDigits, const std::string& locale) {
  const icu::Locale where = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
  UErrorCode status = U_ZERO_ERROR;
  const auto text = formatterFor(where, fractionDigits).formatDouble(value, status).toString(status);
  std::string result;
  if (U_SUCCESS(status)) text.toUTF8String(result);
  return result;
}
}  // namespace

std::int64_t ByteCountFormatter::unitsRoundedUp(std::int64_t byteCount, std::int64_t unitBytes, int fractionDigits) {
  // Wide enough for any size in tenths and hundredths.
  const __int128 magnitude = static_cast<__int128>(byteCount < 0 ? -static_cast<__int128>(byteCount) : byteCount) *
                             powerOfTen(fractionDigits);
  const auto units = static_cast<std::int64_t>((magnitude + unitBytes - 1) / unitBytes);
  return byteCount < 0 ? -units : units;
}

std::string ByteCountFormatter::countInUnit(std::int64_t byteCount, std::int64_t unitBytes) {
  const int digits = fractionDigitsOf(unitBytes);
  const std::int64_t units = unitsRoundedUp(byteCount, unitBytes, digits);
  const std::int64_t magnitude = units < 0 ? -units : units;
  std::string text = (units < 0 ? "-" : "") + std::to_string(magnitude / powerOfTen(digits));
  if (const std::int64_t fraction = magnitude % powerOfTen(digits); fraction != 0) {
    std::string decimals = std::to_string(fraction);
    decimals.insert(0, static_cast<std::size_t>(digits) - decimals.size(), '0');
    while (decimals.back() == '0') decimals.pop_back();
    text += "." + decimals;
  }
  return text;
}

std::string ByteCountFormatter::string(int64_t byteCount, const std::string& locale) {
  if (byteCount == 0) return "Zero KB";
  const std::string sign = byteCount < 0 ? "-" : "";
  // (The one size without a positive counterpart reads as the largest.)
  const std::int64_t magnitude = byteCount == INT64_MIN ? INT64_MAX : byteCount < 0 ? -byteCount : byteCount;
  if (magnitude == 1) return sign + "1 byte";
  if (magnitude < 1000) return sign + formatNumber(static_cast<double>(magnitude), 0, locale) + " bytes";
  // The smallest unit in which the size, rounded up, stays below 1000.
  std::size_t index = 0;
  std::int64_t unitBytes = kilobyte;
  while (index + 1 < units.size() &&
         unitsRoundedUp(magnitude, unitBytes, units[index].fractionDigits) >= 1000 * powerOfTen(units[index].fractionDigits)) {
    unitBytes *= kilobyte;
    ++index;
  }
  const int digits = units[index].fractionDigits;
  const double value = static_cast<double>(unitsRoundedUp(magnitude, unitBytes, digits)) / static_cast<double>(powerOfTen(digits));
  return sign + formatNumber(value, digits, locale) + " " + units[index].name;
}

}  // namespace pellora::platform
