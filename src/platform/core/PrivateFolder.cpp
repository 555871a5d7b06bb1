/*
 * Checks that a folder exists, is a directory owned by the calling user, and grants no group or
 * other permissions, giving the reason when it is not.
 */
#include "platform/core/PrivateFolder.h"

#include <sys/stat.h>
#include <unistd.h>

namespace pellora::platform {

bool isPrivateFolder(const std::filesystem::path& folder, std::string* why) {
  struct stat info {};
  if (folder.empty() || ::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    *why = "the socket's folder does not exist";
    return false;
  }
  // 077 masks the group and other bits: mode 0750 fails, 0700 passes.
  if (info.st_uid != ::getuid() || (info.st_mode & 077) != 0) {
    *why = "the socket's folder is not private to this user (mode 0700)";
    return false;
  }
  return true;
}

}  // namespace pellora::platform
