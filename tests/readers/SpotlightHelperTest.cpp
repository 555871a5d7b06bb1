/*
 * Tests the helper that turns a desktop search item's attributes into metadata stored under the
 * spotlight source. Each case feeds one fake item through the helper's lookup callback, has it
 * retrieve and store everything for one fixed path, and reads the text, wrapped value or date back
 * from the store. FakeItems ties the store, the attributes and the helper together. A fresh
 * FakeItems per case keeps values from one case out of the next.
 */
#include <gtest/gtest.h>

#include "platform/media/DesktopSearchAttributes.h"
#include "readers/SpotlightHelper.h"
#include "toolkit/text/TextExtensions.h"

namespace attribute = pellora::platform::desktopSearchAttribute;
using pellora::MetadataSource;
using pellora::MetadataStorage;
using pellora::SpotlightHelper;
using pellora::WrappedMetaDataValue;
using pellora::platform::Date;
using pellora::platform::DesktopSearchItem;
using pellora::platform::PropertyDictionary;
using pellora::platform::PropertyValue;

namespace {

struct FakeItems {
  MetadataStorage storage;
  std::optional<PropertyDictionary> attributes;
  // The lambda reads attributes when the helper looks the path up, not when it is built, so each
  // read call changes what the helper sees. With no attributes set it returns no item. Members are
  // built in declaration order, so storage and attributes must stay above helper, which uses both.
  SpotlightHelper helper{storage, [this](const std::string&) -> std::optional<DesktopSearchItem> {
                           if (!attributes) return std::nullopt;
                           return DesktopSearchItem(*attributes);
                         }};

  void read(PropertyDictionary given) {
    attributes = std::move(given);
    helper.retrieveAndStoreAllTagsFor("/s/a.jpg");
  }
  std::string stored(const char* key) {
    return storage.getStringValue("/s/a.jpg", key, MetadataSource::spotlight).value_or("<none>");
  }
  WrappedMetaDataValue wrapped(const char* key) {
    return storage.getWrappedValue("/s/a.jpg", key, MetadataSource::spotlight);
  }
};

// Builds a dictionary holding just one attribute, so each case tests one attribute alone.
PropertyDictionary one(std::string_view name, PropertyValue value) { return {{std::string(name), std::move(value)}}; }

}  // namespace

TEST(SpotlightHelper, NoItemStoresNothing) {
  FakeItems items;
  items.helper.retrieveAndStoreAllTagsFor("/s/a.jpg");
  EXPECT_TRUE(items.storage.getKeysForAllAvailableStringValues("/s/a.jpg", MetadataSource::spotlight).empty());
  EXPECT_EQ(items.helper.getContentCreateDate("/s/a.jpg"), Date::distantPast());
  EXPECT_EQ(items.helper.getItemCopyright("/s/a.jpg"), std::nullopt);
}

// A value of the wrong type, an empty string, an empty list or a list with a non-text entry stores
// nothing. Numbers given as whole or real print alike, so 4032.0 gives "4032". The duration is
// stored under "duration", rounded to one decimal: 125.46 gives "125.5".
TEST(SpotlightHelper, StoredTextOfEachKind) {
  const struct {
    std::string_view attribute;
    PropertyValue value;
    const char* key;
    const char* text;
  } cases[] = {
      {attribute::Title, "", "title", "<none>"},
      {attribute::Title, "A title", "title", "A title"},
      {attribute::Title, 12, "title", "<none>"},
      {attribute::Keywords, PropertyValue::Array{"a", "b"}, "keywords", "a, b"},
      {attribute::Keywords, PropertyValue::Array{}, "keywords", "<none>"},
      {attribute::Keywords, PropertyValue::Array{"a", 1}, "keywords", "<none>"},
      {attribute::Keywords, "a", "keywords", "<none>"},
      {attribute::PixelHeight, 4032, "pixelheight", "4032"},
      {attribute::PixelHeight, 4032.0, "pixelheight", "4032"},
      {attribute::Altitude, -12, "altitude", "-12"},
      // Coordinates in the editors' form, without the noise of a value worked out from degrees,
      // minutes and seconds.
      {attribute::Latitude, 48.8566, "latitude", "+48.856600"},
      {attribute::Latitude, 35.0 + 40.0 / 60 + 34.32 / 3600, "latitude", "+35.676200"},
      {attribute::Longitude, -43, "longitude", "-43.000000"},
      {attribute::ExposureTimeSeconds, 0.0125, "exposuretimeseconds", "0.0125"},
      {attribute::DurationSeconds, 125.46, "duration", "125.5"},
      {attribute::DurationSeconds, 120.0, "duration", "120"},
      {attribute::PixelWidth, "64", "pixelwidth", "<none>"},
  };
  // Each case gets its own store, so a key left over from an earlier case cannot satisfy a later
  // one.
  for (const auto& c : cases) {
    FakeItems items;
    items.read(one(c.attribute, c.value));
    EXPECT_EQ(items.stored(c.key), c.text) << c.key;
  }
}

// The readable text is made of the duration as read, its whole seconds; the number shown beside it
// is rounded to one decimal. Every duration has one, a whole number of seconds too.
TEST(SpotlightHelper, DurationAlsoHumanReadable) {
  // The shown value rounds, but the readable text truncates to whole seconds. For example, 4.97
  // shows "5" but reads "4 seconds", and 119.99 shows "120" but reads "1 minute 59 seconds".
  const struct {
    double seconds;
    const char* shown;
    const char* readable;
  } cases[] = {
      {125.46, "125.5", "2 minutes 5 seconds"},
      {4.97, "5", "4 seconds"},
      {4.5, "4.5", "4 seconds"},
      {59.96, "60", "59 seconds"},
      {119.99, "120", "1 minute 59 seconds"},
      {0.96, "1", "less than 1 second"},
      // Whole numbers of seconds have their readable text too.
      {3.0, "3", "3 seconds"},
      {120.0, "120", "2 minutes"},
      {0.0, "0", "less than 1 second"},
      // Too short for one decimal: a second one, as ExifTool prints it, never a length of 0.
      {0.028, "0.03", "less than 1 second"},
      {0.04, "0.04", "less than 1 second"},
      {0.002, "0", "less than 1 second"},
  };
  for (const auto& c : cases) {
    FakeItems items;
    items.read(one(attribute::DurationSeconds, c.seconds));
    EXPECT_EQ(items.stored("duration"), c.shown) << c.seconds;
    EXPECT_EQ(items.stored("human_readable_duration"), c.readable) << c.seconds;
  }
}

// A single date is stored as it is, and a list stores its first entry, here second. An empty list
// or a string where a date belongs stores nothing. The downloaded date's key is spelled
// "downloadDate", unlike the lower-case keys.
TEST(SpotlightHelper, DatesAndTheFirstOfAList) {
  const Date first = Date::fromUnixSeconds(1684326612.25), second = Date::fromUnixSeconds(1700000000);
  FakeItems items;
  items.read({{std::string(attribute::ContentCreationDate), first},
              {std::string(attribute::ContentModificationDate), PropertyValue::Array{second, first}},
              {std::string(attribute::DateAdded), PropertyValue::Array{}},
              {std::string(attribute::DownloadedDate), "2023-05-17"},
              {std::string(attribute::Copyright), "(c) someone"}});
  EXPECT_EQ(items.wrapped("contentcreationdate"), WrappedMetaDataValue(WrappedMetaDataValue::DateValue{first}));
  EXPECT_EQ(items.wrapped("contentmodificationdate"), WrappedMetaDataValue(WrappedMetaDataValue::DateValue{second}));
  EXPECT_EQ(items.wrapped("dateadded"), WrappedMetaDataValue());
  EXPECT_EQ(items.wrapped("downloadDate"), WrappedMetaDataValue());
  EXPECT_EQ(items.helper.getContentCreateDate("/s/a.jpg"), first);
  EXPECT_EQ(items.helper.getItemCopyright("/s/a.jpg"), "(c) someone");
}

// Pins the number of attributes in each of the helper's tables, so adding or dropping one means
// updating these counts.
TEST(SpotlightHelper, TablesAsListed) {
  FakeItems items;
  EXPECT_EQ(items.helper.allStringValues.size(), 21u);
  EXPECT_EQ(items.helper.allStringArrayValues.size(), 8u);
  EXPECT_EQ(items.helper.allNumericValues.size(), 21u);
  EXPECT_EQ(items.helper.allDateValues.size(), 4u);
}
