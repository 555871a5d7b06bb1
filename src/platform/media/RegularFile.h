#pragma once
#include <string>

namespace pellora::platform {

// True when the path names a regular file (after following symbolic links): readers of outside
// media never open FIFOs, devices or folders.
bool isRegularFile(const std::string& path);

}  // namespace pellora::platform
