#include "platform/core/PathText.h"

#include <algorithm>

namespace pellora::platform {
namespace {
// Repeated slashes become one, and a trailing slash goes (except for the root itself).
std::string tidy(std::string_view path) {
  if (path.find("//") == std::string_view::npos && (path.size() <= 1 || path.back() != '/')) return std::string(path);
  std::string result;
  result.reserve(path.size());
  for (char c : path) {
    if (c == '/' && !result.empty() && result.back() == '/') continue;
    result.push_back(c);
  }
  if (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

// Position of the "." that starts the extension of the tidied path's last component, or npos: one
// pass back from the end to the first "." or "/".
size_t extensionDot(std::string_view tidied) {
  for (size_t at = tidied.size(); at-- > 0;) {
    if (tidied[at] == '/') return std::string::npos;
    if (tidied[at] == '.') return at == 0 || tidied[at - 1] == '/' ? std::string::npos : at;  // a leading dot only
  }
  return std::string::npos;
}
}  // namespace

std::string lastPathComponent(std::string_view path) {
  const std::string tidied = tidy(path);
  if (tidied == "/") return tidied;
  const size_t slash = tidied.rfind('/');
  return slash == std::string::npos ? tidied : tidied.substr(slash + 1);
}

std::vector<std::string> pathComponents(std::string_view path) {
  std::vector<std::string> components;
  if (path.empty()) return components;
  if (path.front() == '/') components.emplace_back("/");
  size_t start = 0;
  while (start < path.size()) {
    const size_t slash = path.find('/', start);
    const size_t end = slash == std::string_view::npos ? path.size() : slash;
    if (end > start) components.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

std::string deletingLastPathComponent(std::string_view path) {
  const std::string tidied = tidy(path);
  const size_t slash = tidied.rfind('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return tidied.substr(0, slash);
}

std::string appendingPathComponent(std::string_view path, std::string_view component) {
  if (path.empty()) return tidy(component);
  std::string joined(path);
  joined += '/';
  joined += component;
  return tidy(joined);
}

// Only the last component counts: of the tidying, only the trailing slashes matter, and the path
// is not copied (markers ask this of every file).
std::string pathExtension(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const size_t dot = extensionDot(path);
  return dot == std::string::npos ? "" : std::string(path.substr(dot + 1));
}

std::string deletingPathExtension(std::string_view path) {
  const std::string tidied = tidy(path);
  const size_t dot = extensionDot(tidied);
  return dot == std::string::npos ? tidied : tidied.substr(0, dot);
}

std::string standardizingPath(std::string_view path) {
  const bool absolute = !path.empty() && path.front() == '/';
  std::vector<std::string_view> kept;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view component = path.substr(start, slash - start);
    start = slash + 1;
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
        continue;
      }
      if (absolute) continue;  // nothing lies above the root
    }
    kept.push_back(component);
  }
  std::string result = absolute ? "/" : "";
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) result += '/';
    result += kept[i];
  }
  if (result.empty() && !path.empty()) return ".";
  return result;
}

}  // namespace pellora::platform
