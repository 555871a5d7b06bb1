/*
 * Decides whether a path is a file package. The extension is compared, ignoring ASCII letter case,
 * against a fixed table, and a match is then checked with one stat to be a folder.
 */
#include "platform/core/FilePackage.h"

#include <algorithm>
#include <iterator>

#include "platform/core/FileAttributes.h"
#include "platform/core/PathText.h"

namespace pellora::platform {
namespace {
constexpr std::string_view packageExtensions[] = {
    "app",          "bundle",      "framework",  "plugin",        "kext",      "appex",     "xpc",
    "photoslibrary", "photolibrary", "aplibrary", "fcpbundle",     "imovielibrary", "tvlibrary",
    "musiclibrary", "rtfd",        "pages",      "numbers",       "key",       "xcodeproj", "xcworkspace",
    "playground",   "lpdf",        "mpkg",       "pkg",           "scptd"};

// Only A to Z are folded; other bytes compare exactly, so the result never depends on the locale.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return asciiLower(x) == asciiLower(y);
         });
}
}  // namespace

bool isPackageExtension(std::string_view extension) {
  return std::any_of(std::begin(packageExtensions), std::end(packageExtensions),
                     [&](std::string_view known) { return equalsIgnoringAsciiCase(known, extension); });
}

bool isFilePackageAtPath(const std::string& path) {
  // The cheap extension test runs first, so most paths never reach the file system; a path that
  // cannot be examined counts as no package.
  if (!isPackageExtension(pathExtension(path))) return false;
  const auto attributes = FileAttributes::read(path);
  return attributes && attributes->type == FileAttributes::Type::directory;
}

}  // namespace pellora::platform
