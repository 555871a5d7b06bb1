/*
 * Reads a path's attributes and reports a regular file only when they read and name that type.
 */
#include "platform/media/RegularFile.h"

#include "platform/core/FileAttributes.h"

namespace pellora::platform {

bool isRegularFile(const std::string& path) {
  const auto attributes = FileAttributes::read(path);
  return attributes && attributes->type == FileAttributes::Type::regular;
}

}  // namespace pellora::platform
