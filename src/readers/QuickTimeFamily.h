#pragma once
// The file types of the QuickTime family, whose GPS values carry no hemisphere references.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/core/PathText.h"

namespace pellora {

inline constexpr std::array<std::string_view, 16> quickTimeFamily{
    "MOV", "MP4", "M4V", "M4A", "M4B", "M4P", "3GP", "3G2", "3GPP", "MQV", "QT", "QTIF", "F4V", "F4A", "F4B", "F4P"};

// True when the path's extension, upper-cased, is one of the family (whose names are ASCII).
inline bool isQuickTimeFamily(std::string_view path) {
  auto extension = platform::pathExtension(path);
  for (char& c : extension) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return std::find(quickTimeFamily.begin(), quickTimeFamily.end(), extension) != quickTimeFamily.end();
}

}  // namespace pellora
