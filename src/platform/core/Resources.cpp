/*
 * Locates the resources folder and files in it; resourcePath builds on resourcesDirectory, so the
 * environment override applies to both.
 */
#include "platform/core/Resources.h"

#include <cstdlib>

namespace pellora::platform {

std::filesystem::path resourcesDirectory() {
  // An empty value counts as unset.
  if (const char* overridden = std::getenv("PELLORA_RESOURCES"); overridden && *overridden) return overridden;
  std::error_code error;
  // On Linux this link names the running executable; when it cannot be read, "resources" is taken
  // relative to the working folder.
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "resources";
  return executable.parent_path() / "resources";
}

std::optional<std::filesystem::path> resourcePath(const std::string& name, const std::string& extension) {
  // E.g. ("extract", "pl") gives extract.pl. An error from exists counts as missing.
  auto path = resourcesDirectory() / (extension.empty() ? name : name + "." + extension);
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return std::nullopt;
  return path;
}

}  // namespace pellora::platform
