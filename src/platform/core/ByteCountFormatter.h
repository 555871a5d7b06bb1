#pragma once
// File sizes as text and as counts of a unit, by one rule: a kilobyte is 1024 bytes (a megabyte
// 1024 KB, and so on) and a size in a unit is rounded up to the digits it is shown with, so that a
// size reads the same wherever it is shown in one unit ("3 KB" and 3 in KB for 2,181 bytes), and a
// non-empty file never reads as 0. The text: "Zero KB", "1 byte", "532 bytes", "3 KB" (KB whole),
// "1.5 MB" (MB to one decimal), "1.23 GB" (GB and up to two decimals), trailing zeros dropped, the
// number in the user's locale.
#include <cstdint>
#include <string>

namespace pellora::platform {

class ByteCountFormatter {
 public:
  static constexpr std::int64_t kilobyte = 1024;
  static constexpr std::int64_t megabyte = kilobyte * kilobyte;

  // An empty locale means the user's.
  static std::string string(int64_t byteCount, const std::string& locale = {});

  // The size in KB (`unitBytes` 1024), MB (1024 KB), and so on, as plain decimal text (a point
  // before the fraction, no grouping) rounded up to the decimals the text above gives that unit and
  // with its trailing zeros dropped: 2,181 bytes are "3" KB, 1,048,577 bytes "1.1" MB.
  static std::string countInUnit(std::int64_t byteCount, std::int64_t unitBytes);

  // The size in units of `unitBytes`, rounded up to `fractionDigits` decimals, as a count of the
  // last decimal's units (whole units without decimals): 2,181 bytes are 3 KB, 1,048,577 bytes
  // 11 tenths of a MB. A negative size keeps its sign.
  static std::int64_t unitsRoundedUp(std::int64_t byteCount, std::int64_t unitBytes, int fractionDigits = 0);
};

}  // namespace pellora::platform
