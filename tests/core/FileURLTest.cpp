// File URLs as the desktop's drags carry them, turned into local paths.
#include "platform/core/FileURL.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using pellora::platform::FileURL;

// Only file URLs for the local host give a path. The scheme matches in any case, localhost counts
// as local, escapes are decoded, a trailing slash is dropped except at the root and a fragment is
// cut off. Another host, another scheme, a broken or NUL escape, or a bare path gives nothing.
TEST(FileURL, LocalFileURLTextsGiveDecodedPathsAndOthersNothing) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"file:///home/ana/a%20b/", "/home/ana/a b"},
      {"file:///home/ana/%C3%A9t%C3%A9.jpg", "/home/ana/été.jpg"},
      {"FILE://localhost/x.jpg", "/x.jpg"},
      {"file:///", "/"},
      {"file:///a/b.jpg#frag", "/a/b.jpg"},
      {"file://server/share/x.jpg", std::nullopt},
      {"https://example.com/x.jpg", std::nullopt},
      {"file:///bad%2", std::nullopt},
      {"file:///nul%00byte", std::nullopt},
      {"/plain/path", std::nullopt},
  };
  for (const auto& [text, path] : cases) {
    const auto url = FileURL::fromURLString(text);
    // Optionals are compared, so a missing URL and a wrong path both fail with the input text
    // shown.
    EXPECT_EQ(url ? std::optional(url->path()) : std::nullopt, path) << text;
  }
}
