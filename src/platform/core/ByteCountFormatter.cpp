#include "platform/core/ByteCountFormatter.h"

#include <unicode/numberformatter.h>

#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace pellora::platform {
namespace {
struct Unit {
  const char* name;
  int fractionDigits;
};
constexpr std::array<Unit, 6> units{{{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};

double roundHalfUp(double value, int digits) {
  const double scale = std::pow(10.0, digits);
  return std::floor(value * scale + 0.5) / scale;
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
                                             .precision(Precision::maxFraction(fractionDigits))
                                             .roundingMode(UNUM_ROUND_HALFUP))
                .first;
  }
  return found->second;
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

std::string ByteCountFormatter::string(int64_t byteCount, const std::string& locale) {
  if (byteCount == 0) return "Zero KB";
  const std::string sign = byteCount < 0 ? "-" : "";
  const double magnitude = std::fabs(static_cast<double>(byteCount));
  if (magnitude == 1) return sign + "1 byte";
  if (magnitude < 1000) return sign + formatNumber(magnitude, 0, locale) + " bytes";
  // The smallest unit in which the rounded value stays below 1000.
  size_t index = 0;
  double value = magnitude / 1000.0;
  while (index + 1 < units.size() && roundHalfUp(value, units[index].fractionDigits) >= 1000.0) {
    value /= 1000.0;
    ++index;
  }
  return sign + formatNumber(value, units[index].fractionDigits, locale) + " " + units[index].name;
}

}  // namespace pellora::platform
