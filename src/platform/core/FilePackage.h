#pragma once
// File packages: folders that the user sees as one document. This platform keeps no register of
// them, so a folder is a package when its extension, in any letter case, is one of the known
// package extensions (applications, bundles, photo and media libraries, documents such as .rtfd,
// .pages or .key, developer projects, installer packages).
#include <string>
#include <string_view>

namespace pellora::platform {

// Whether `extension` (without its period) is a package extension, in any letter case.
bool isPackageExtension(std::string_view extension);
// Whether `path` is a folder (following a final symbolic link) with a package extension.
bool isFilePackageAtPath(const std::string& path);

}  // namespace pellora::platform
