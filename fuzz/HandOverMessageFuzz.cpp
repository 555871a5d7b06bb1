// Feeds arbitrary bytes, as a later start's message, to the running program's reading of it: it
// must neither crash nor hand on an empty path or one holding a zero byte, and the paths it reads
// must travel again unchanged.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/qt/HandOverMessage.h"

using namespace pellora::platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray message(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  isWhole(message);
  const auto paths = pathsOf(message);
  for (const auto& path : paths) {
    if (path.empty() || path.find('\0') != std::string::npos) std::abort();
  }
  const QByteArray again = messageOf(paths);
  if (!isWhole(again) || pathsOf(again) != paths) std::abort();
  return 0;
}
