#pragma once
// A file URL made from a POSIX path: its path as given (with the path texts' rules for the parts).
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/PathText.h"

namespace pellora::platform {

class FileURL {
 public:
  FileURL() = default;
  static FileURL fileURLWithPath(std::string path) {
    FileURL url;
    url.path_ = std::move(path);
    return url;
  }

  // The local file a URL text names ("file:///a%20b/" gives "/a b"): percent escapes decoded, a
  // trailing slash dropped. Nothing for another scheme, another host than "localhost", or no path.
  static std::optional<FileURL> fromURLString(std::string_view text);

  const std::string& path() const { return path_; }
  std::string lastPathComponent() const { return platform::lastPathComponent(path_); }
  std::string pathExtension() const { return platform::pathExtension(path_); }

  friend bool operator==(const FileURL&, const FileURL&) = default;

 private:
  std::string path_;
};

}  // namespace pellora::platform
