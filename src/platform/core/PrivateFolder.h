#pragma once
// Whether a folder is the user's own and closed to everyone else (mode 0700): a place for the
// program's sockets.
#include <filesystem>
#include <string>

namespace pellora::platform {

// False with the reason when the folder is missing, someone else's or open to others.
bool isPrivateFolder(const std::filesystem::path& folder, std::string* why);

}  // namespace pellora::platform
