// A movie's ISO 6709 position text, as ExifTool converts it: decimal degrees at the text's start,
// whatever follows, and texts of any length read without harm.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/media/QuickTimeUserData.h"

using pellora::platform::positionFromISO6709;

TEST(ISO6709Position, DecimalDegreesAtTheStart) {
  const std::string nines(60000, '9'), ones(30000, '1');
  const struct {
    std::string text;
    std::optional<std::pair<double, double>> position;
  } cases[] = {
      {"+35.6762+139.6503/", {{35.6762, 139.6503}}},
      {"-41.2865+174.7762+12.5/", {{-41.2865, 174.7762}}},  // the altitude is not a coordinate
      {"+40.7128-074.0060+010.000CRSWGS_84/", {{40.7128, -74.006}}},
      {"-00.5-000.25", {{-0.5, -0.25}}},
      {"+12+034/", {{12, 34}}},
      {"+12.+034.5/", {{12, 34.5}}},
      {"+12.5+1234.5/", {{12.5, 123}}},  // three digits of longitude, then the rest is left
      {"+12." + nines + "+034.5/", {{13, 34.5}}},
      {"+12.5+034." + nines + "/", {{12.5, 35}}},
      {"+12." + ones, std::nullopt},
      {"+12." + ones + "+", std::nullopt},
      {"+123.4+034.5/", std::nullopt},    // degrees and minutes run together: not decimal degrees
      {"+1234.5+01234.5/", std::nullopt},
      {"35.6762+139.6503/", std::nullopt},
      {" +35.6762+139.6503/", std::nullopt},
      {"+.5+034.5/", std::nullopt},
      {"+35.6762/", std::nullopt},
      {"+35.6762+", std::nullopt},
      {"+", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    const auto position = positionFromISO6709(c.text);
    ASSERT_EQ(position.has_value(), c.position.has_value());
    if (!position) continue;
    EXPECT_DOUBLE_EQ(position->latitude, c.position->first);
    EXPECT_DOUBLE_EQ(position->longitude, c.position->second);
  }
}
