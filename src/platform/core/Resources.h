#pragma once
// Where the program's resources are: $PELLORA_RESOURCES when set, else the folder "resources"
// beside the executable (the build tree's build/bin/resources, or the install prefix's).
#include <filesystem>
#include <optional>
#include <string>

namespace pellora::platform {

std::filesystem::path resourcesDirectory();
// The resource `name` with `extension` ("extract", "pl"), when it exists.
std::optional<std::filesystem::path> resourcePath(const std::string& name, const std::string& extension);

}  // namespace pellora::platform
