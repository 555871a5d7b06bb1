#pragma once
// The media libraries' own warnings (FFmpeg's, Exiv2's) are developer traces: they go to the debug
// log, written only under PELLORA_DEBUG, never straight to standard error.
namespace pellora::platform {

// Once, before the library's first use; any thread.
void routeFfmpegLogToDebugLog();
void routeExivLogToDebugLog();

}  // namespace pellora::platform
