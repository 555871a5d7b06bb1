/*
 * Tests the image-properties reader through a fake whose opener hands back one fixed property
 * dictionary for any path and counts how often it is called. It checks which extensions the helper
 * accepts, that a read carrying a stale generation stores nothing, the stored text for each kind
 * of property value, how EXIF dates are parsed, and the sizes and key uniqueness of the extraction
 * models. Each test builds its own FakeImages, sets its properties, calls
 * retrieveAndStoreAllTagsFor and reads the results back from storage under the imageIO source.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <set>

#include "platform/media/ImagePropertyKeys.h"
#include "readers/ImageIOHelper.h"

namespace ip = pellora::platform::imageProperty;
using pellora::ImageIOHelper;
using pellora::MetadataSource;
using pellora::MetadataStorage;
using pellora::WrappedMetaDataValue;
using pellora::platform::PropertyDictionary;
using pellora::platform::PropertyValue;

namespace {

// A reader whose files all have the given properties; counts the files it was asked to open.
struct FakeImages {
  MetadataStorage storage;
  PropertyDictionary properties;
  int opened = 0;
  // Members initialize in declaration order, so storage and properties exist before the helper
  // that uses them. The lambda captures this, so it always reads properties and bumps opened on
  // the object it was built in.
  ImageIOHelper helper{storage,
                       [this](const std::string&) -> std::optional<PropertyDictionary> {
                         ++opened;
                         return properties;
                       },
                       {"jpg", "jpeg", "png", "m4b"}};

  std::string stored(const char* key) {
    return storage.getStringValue("/f/a.jpg", key, MetadataSource::imageIO).value_or("<none>");
  }
};

}  // namespace

TEST(ImageIOHelper, ReadsOnlyAcceptedExtensions) {
  FakeImages images;
  // "a.JPG" counts as accepted, so the extension match ignores case.
  for (const char* path : {"/f/a.JPG", "/f/b.jpeg", "/f/c.m4b"}) images.helper.retrieveAndStoreAllTagsFor(path);
  EXPECT_EQ(images.opened, 3);
  // A bare ".jpg" name and a ".jpg.txt" name are both refused: the dot-file has no extension, and
  // only the last extension counts.
  for (const char* path : {"/f/noextension", "/f/d.gif", "/f/.jpg", "/f/e.jpg.txt"}) {
    images.helper.retrieveAndStoreAllTagsFor(path);
  }
  EXPECT_EQ(images.opened, 3);
}

TEST(ImageIOHelper, AReadThatBeganBeforeTheFilesValuesWereForgottenStoresNothing) {
  FakeImages images;
  images.properties = {{std::string(ip::PixelHeight), 4032}};
  // The generation is taken before the values are removed. A read handed that older generation
  // must drop its results.
  const auto generation = images.storage.generation("/f/a.jpg");
  images.storage.removeAllValues("/f/a.jpg");  // as an invalidation does while the read runs
  images.helper.retrieveAndStoreAllTagsFor("/f/a.jpg", generation);
  EXPECT_EQ(images.stored("image_pixel_height"), "<none>");
  // With no generation passed, the same read stores its values.
  images.helper.retrieveAndStoreAllTagsFor("/f/a.jpg");
  EXPECT_EQ(images.stored("image_pixel_height"), "4032");
}

TEST(ImageIOHelper, StoredTextOfEachValueKind) {
  FakeImages images;
  // Integers, booleans, doubles and strings are stored as text; arrays of strings are joined with
  // ", " after trailing newlines are trimmed ("b\n" becomes "b"). Arrays of numbers, nested
  // dictionaries and data are not stored.
  images.properties = {
      {std::string(ip::PixelHeight), 4032},
      {std::string(ip::HasAlpha), true},
      {std::string(ip::DPIWidth), 72.5},
      {std::string(ip::ProfileName), ""},
      {std::string(ip::IPTCDictionary),
       PropertyDictionary{{std::string(ip::IPTCKeywords), PropertyValue::Array{"a", "b\n"}},
                          {std::string(ip::IPTCScene), PropertyValue::Array{1, 2}},
                          {std::string(ip::IPTCCreatorContactInfo), PropertyDictionary{{"CiAdrCity", "Paris"}}},
                          {std::string(ip::IPTCCity), "Paris"}}},
      {std::string(ip::ExifDictionary),
       PropertyDictionary{{std::string(ip::ExifMakerNote), PropertyValue::Data{1, 2}},
                          {std::string(ip::ExifLensSpecification), PropertyValue::Array{24.0, 70.0}},
                          {std::string(ip::ExifFNumber), 2.8}}},
  };
  images.helper.retrieveAndStoreAllTagsFor("/f/a.jpg");
  EXPECT_EQ(images.stored("image_pixel_height"), "4032");
  EXPECT_EQ(images.stored("image_has_alpha"), "1");
  EXPECT_EQ(images.stored("image_dpi_width"), "72.5");
  EXPECT_EQ(images.stored("image_profile_name"), "");
  EXPECT_EQ(images.stored("iptc_keywords"), "a, b");
  EXPECT_EQ(images.stored("iptc_city"), "Paris");
  EXPECT_EQ(images.stored("exif_f_number"), "2.8");
  for (const char* nothing : {"iptc_scene", "iptc_creator_contact_info", "iptc_contact_info_city", "exif_maker_note",
                              "exif_lens_specification", "image_pixel_width"}) {
    EXPECT_EQ(images.stored(nothing), "<none>") << nothing;
  }
  // No GPS dictionary: no gps_ key, the others are there all the same.
  const auto keys = images.storage.getKeysForAllAvailableStringValues("/f/a.jpg", MetadataSource::imageIO);
  // rfind(prefix, 0) == 0 holds only when the key starts with "gps_".
  for (const auto& key : keys) EXPECT_NE(key.rfind("gps_", 0), 0u) << key;
  // Seven keys: the four image values, iptc_keywords, iptc_city and exif_f_number.
  EXPECT_EQ(keys.size(), 7u);
}

TEST(ImageIOHelper, ExifDatesInLocalTimeWithColonsOnly) {
  FakeImages images;
  images.properties = {{std::string(ip::ExifDictionary),
                        PropertyDictionary{{std::string(ip::ExifDateTimeOriginal), "2023:07:14 18:30:05"},
                                           {std::string(ip::ExifDateTimeDigitized), "2023-07-14 18:30:05"}}}};
  images.helper.retrieveAndStoreAllTagsFor("/f/a.jpg");
  std::tm fields{};
  // tm_year counts from 1900 (123 is 2023) and tm_mon from zero (6 is July). tm_isdst = -1 lets
  // mktime decide daylight saving, so the expected date matches a local-time parse.
  fields.tm_year = 123;
  fields.tm_mon = 6;
  fields.tm_mday = 14;
  fields.tm_hour = 18;
  fields.tm_min = 30;
  fields.tm_sec = 5;
  fields.tm_isdst = -1;
  const auto expected = pellora::platform::Date::fromUnixSeconds(static_cast<double>(std::mktime(&fields)));
  EXPECT_EQ(images.storage.getWrappedValue("/f/a.jpg", "exif_date_time_original", MetadataSource::imageIO),
            WrappedMetaDataValue(WrappedMetaDataValue::DateValue{expected}));
  EXPECT_EQ(images.storage.getWrappedValue("/f/a.jpg", "exif_date_time_digitized", MetadataSource::imageIO),
            WrappedMetaDataValue());
}

TEST(ImageIOHelper, ModelsAsListed) {
  FakeImages images;
  const auto& h = images.helper;
  EXPECT_EQ(h.imageMetadataExtractionModel.size(), 7u);
  EXPECT_EQ(h.gpsMetadataExtractionModel.size(), 32u);
  EXPECT_EQ(h.iptcMetadataExtractionModel.size(), 59u);
  EXPECT_EQ(h.tiffMetadataExtractionModel.size(), 2u);
  EXPECT_EQ(h.exifMetadataExtractionModel.size(), 44u);
  std::set<std::string_view> storedKeys;
  size_t entries = 0;
  for (const auto* model : {&h.imageMetadataExtractionModel, &h.gpsMetadataExtractionModel,
                            &h.iptcMetadataExtractionModel, &h.tiffMetadataExtractionModel,
                            &h.exifMetadataExtractionModel}) {
    std::set<std::string_view> properties;
    for (const auto& entry : *model) {
      storedKeys.insert(entry.storedKey);
      properties.insert(entry.property);
      ++entries;
    }
    // Within one model no property is listed twice.
    EXPECT_EQ(properties.size(), model->size());
  }
  // Every entry's stored key is unique across all five models together.
  EXPECT_EQ(storedKeys.size(), entries);  // no stored key in two models
}
