#pragma once
// Diagnostics: the platform log (stderr, time-stamped), plain stdout lines, developer traces
// (off unless PELLORA_DEBUG is set), and fatal errors.
#include <string_view>

namespace pellora::platform {

// One line on the platform log: stderr with a time stamp.
void platformLog(std::string_view message);

// One plain line on standard output, as the system's own diagnostics are written.
void printLine(std::string_view message);

// Whether developer traces are written: at first PELLORA_DEBUG set to anything but "" or "0".
bool debugTracesEnabled();
void setDebugTracesEnabled(bool enabled);

// A developer trace (the toolkit's build steps and the like): a platform log line, written only
// while debug traces are enabled.
void debugLog(std::string_view message);
// The same on standard output, for traces written as plain lines.
void debugPrintLine(std::string_view message);

// A programming error: names the message and the source file on stderr, then aborts.
[[noreturn]] void fatal(std::string_view message, const char* file = __builtin_FILE());

}  // namespace pellora::platform
