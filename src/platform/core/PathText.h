#pragma once
// Path texts with the platform's rules for POSIX paths: repeated slashes count as one, and a
// trailing slash is ignored (the root "/" stays "/").
#include <string>
#include <string_view>
#include <vector>

namespace pellora::platform {

// "/a/b.jpg" gives "b.jpg"; "/" gives "/"; "" gives "".
std::string lastPathComponent(std::string_view path);
// "/a/b" gives "/", "a", "b": the root counts as the first component.
std::vector<std::string> pathComponents(std::string_view path);
// "/a/b.jpg" gives "/a"; "/a" gives "/"; "b.jpg" gives "".
std::string deletingLastPathComponent(std::string_view path);
// "/a" and "b" give "/a/b"; "/" and "b" give "/b".
std::string appendingPathComponent(std::string_view path, std::string_view component);
// The text after the last "." of the last component: "a.tar.gz" gives "gz"; ".profile" and "a" give "".
std::string pathExtension(std::string_view path);
// The path in its normal form, worked out from the text alone (links are not followed): repeated
// and trailing slashes go, "." components go, and ".." removes the component before it ("/.."
// stays "/"; a relative path keeps the ".." it cannot remove). "/a/./b/../c/" gives "/a/c".
std::string standardizingPath(std::string_view path);
// The path without its last extension: "/x/a.tar.gz" gives "/x/a.tar"; ".profile" stays.
std::string deletingPathExtension(std::string_view path);

}  // namespace pellora::platform
