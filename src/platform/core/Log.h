#pragma once
// Diagnostics: the platform log (stderr, time-stamped), plain stdout lines, and fatal errors.
#include <string_view>

namespace pellora::platform {

// One line on the platform log: stderr with a time stamp.
void platformLog(std::string_view message);

// One plain line on standard output, as the system's own diagnostics are written.
void printLine(std::string_view message);

// A programming error: names the message and the source file on stderr, then aborts.
[[noreturn]] void fatal(std::string_view message, const char* file = __builtin_FILE());

}  // namespace pellora::platform
