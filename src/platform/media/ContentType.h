#pragma once
// The type of a file's content, judged from its bytes (libmagic): a type identifier such as
// "public.jpeg" for the common media and document types, else the MIME type.
#include <optional>
#include <string>

namespace pellora::platform {

std::optional<std::string> contentTypeOf(const std::string& path);

// The MIME type of a regular file's content ("image/jpeg"), as libmagic judges it.
std::optional<std::string> mimeTypeOf(const std::string& path);

// The type identifier of a MIME type, or the MIME type itself when it has none here.
std::string typeIdentifierOfMimeType(const std::string& mimeType);

}  // namespace pellora::platform
