/*
 * Sends FFmpeg's and Exiv2's log messages at warning level and above to the debug log, installing
 * each handler once through call_once. FFmpeg hands a line over in pieces, which each thread
 * buffers until a newline arrives; Exiv2 hands over whole messages. Both handlers drop messages
 * unless debug traces are enabled, and both strip the trailing line end before adding the
 * library's name.
 */
#include "platform/media/LibraryLogs.h"

#include <exiv2/exiv2.hpp>
#include <mutex>
#include <string>
#include <string_view>

extern "C" {
#include <libavutil/log.h>
}

#include "platform/core/Log.h"

namespace pellora::platform {
namespace {

std::string_view withoutLineEnd(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// FFmpeg writes a line in pieces: each thread gathers its pieces until the line ends.
void ffmpegLine(void* context, int level, const char* format, va_list arguments) {
  // Messages are filtered before formatting, so nothing is buffered while traces are off.
  if (level > av_log_get_level() || !debugTracesEnabled()) return;
  thread_local std::string line;
  // printPrefix persists between calls, so av_log_format_line2 adds the context prefix only at the
  // start of a line.
  thread_local int printPrefix = 1;
  char piece[1024];
  av_log_format_line2(context, level, format, arguments, piece, sizeof piece, &printPrefix);
  line += piece;
  if (line.empty() || line.back() != '\n') return;
  debugLog("FFmpeg: " + std::string(withoutLineEnd(line)));
  line.clear();
}

}  // namespace

void routeFfmpegLogToDebugLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    av_log_set_level(AV_LOG_WARNING);
    av_log_set_callback(ffmpegLine);
  });
}

void routeExivLogToDebugLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::warn);
    Exiv2::LogMsg::setHandler([](int, const char* message) {
      if (debugTracesEnabled()) debugLog("Exiv2: " + std::string(withoutLineEnd(message)));
    });
  });
}

}  // namespace pellora::platform
