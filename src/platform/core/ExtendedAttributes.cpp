/*
 * Reads and writes a file's extended attributes with the Linux xattr calls, following a final
 * symbolic link. Both readers share readSized, which first asks for the size and then reads into a
 * buffer of that size. Failures leave errno's message in the optional error text.
 */
#include "platform/core/ExtendedAttributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstring>

namespace pellora::platform {
namespace {
bool failed(std::string* error) {
  if (error) *error = std::strerror(errno);
  return false;
}

std::nullopt_t nothing(std::string* error) {
  failed(error);
  return std::nullopt;
}

// Calls `query(buffer, size)` until the buffer is big enough; the bytes, or nothing on failure.
template <class Query>
std::optional<std::string> readSized(Query query, std::string* error) {
  // The data can grow between the size query and the read, so up to eight rounds are tried; after
  // that the result is nothing with ERANGE's message.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t needed = query(nullptr, 0);
    if (needed < 0) return nothing(error);
    std::string buffer(static_cast<size_t>(needed), '\0');
    const ssize_t got = query(buffer.data(), buffer.size());
    if (got >= 0) {
      buffer.resize(static_cast<size_t>(got));
      return buffer;
    }
    if (errno != ERANGE) return nothing(error);  // ERANGE: it grew meanwhile
  }
  return nothing(error);
}
}  // namespace

std::optional<std::vector<std::string>> ExtendedAttributes::names(const std::string& path, std::string* error) {
  const auto list = readSized([&](char* buffer, size_t size) { return ::listxattr(path.c_str(), buffer, size); }, error);
  if (!list) return std::nullopt;
  std::vector<std::string> result;
  // The kernel ends each name with a NUL, so "user.a\0user.b\0" gives two names and an empty list
  // gives none. A last name without its NUL is still taken whole.
  for (size_t start = 0; start < list->size();) {
    const size_t end = list->find('\0', start);
    result.push_back(list->substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return result;
}

std::optional<std::string> ExtendedAttributes::get(const std::string& path, const std::string& name, std::string* error) {
  return readSized(
      [&](char* buffer, size_t size) { return ::getxattr(path.c_str(), name.c_str(), buffer, size); }, error);
}

bool ExtendedAttributes::set(const std::string& path, const std::string& name, const std::string& value, std::string* error) {
  // Flags 0 creates the attribute or replaces an existing one.
  return ::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) == 0 || failed(error);
}

bool ExtendedAttributes::remove(const std::string& path, const std::string& name, std::string* error) {
  return ::removexattr(path.c_str(), name.c_str()) == 0 || failed(error);
}

}  // namespace pellora::platform
