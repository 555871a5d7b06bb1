/*
 * Opens a file from its path's raw bytes with the system's open, then gives the descriptor to the
 * QFile, which closes it when done.
 */
#include "platform/qt/QtFilePaths.h"

#include <fcntl.h>
#include <unistd.h>

namespace pellora::platform {

bool openForReading(QFile& file, const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
  ::close(fd);
  return false;
}

}  // namespace pellora::platform
