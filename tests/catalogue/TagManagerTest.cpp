/*
 * Checks the tag catalogue that TagManager builds: the size of each table, that no key is listed
 * twice, the columns of each tag space and their order, the metadata source of each key, display
 * names, category labels and XMP divergence flags. Most tests share one manager built under
 * English texts through englishCatalogue, so expected display names hold on any machine. One test
 * builds a second manager to show that its ordering comes out the same. The last test checks that
 * shared() hands every thread the same instance.
 */
#include "catalogue/TagManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/TagCatalogueContents.h"
#include "platform/core/LocalizedStrings.h"

using namespace pellora;
using Space = DescriptiveTagSpace;
using Ids = std::vector<std::string>;

namespace {
// A catalogue built with English texts, whatever the language of the machine running the tests.
const TagManager& englishCatalogue() {
  // A function-local static runs this lambda once, on the first call, so the language is switched
  // before the only shared manager is built. The manager is never deleted and stays alive for the
  // rest of the process.
  static const TagManager* manager = [] {
    platform::LocalizedStrings::useLanguage("en");
    return new TagManager;
  }();
  return *manager;
}
}  // namespace

TEST(TagManager, TablesHaveTheirCountsAndNoDuplicateKeys) {
  const TagManager& tags = englishCatalogue();
  // These counts pin the catalogue: a row added to or taken out of the catalogue contents changes
  // one of them and fails here.
  EXPECT_EQ(tags.columnIDsToDescriptiveTagSpaceMapping.size(), 61u);
  EXPECT_EQ(tags.metaDataKeysToSourceMapping.size(), 129u);
  EXPECT_EQ(tags.columnNameTranslations.size(), 342u);
  EXPECT_EQ(tags.columnIDs, (Ids{"name", "absolute_path", "creation_date", "modification_date", "tags",
                                 "full_path_name_length", "contentcreationdate", "contentmodificationdate"}));
  // The six category lists hold 97 ids between them, while columnIDs holds only the eight default
  // columns.
  std::size_t ordered = 0;
  for (const auto& list : tags.columnIDsByCategory) ordered += list.size();
  EXPECT_EQ(tags.columnIDsByCategory.size(), 6u);
  EXPECT_EQ(ordered, 97u);

  // A duplicate in a table would make a map smaller than its rows.
  std::size_t rows = 0;
  for (const auto& group : tagcatalogue::sourceRows()) rows += group.keys.size();
  EXPECT_EQ(rows, tags.metaDataKeysToSourceMapping.size());
  rows = 0;
  // The same check holds for display-name groups and tag-space rows, so each of the three maps is
  // compared with the rows that fed it.
  for (const auto& group : tagcatalogue::displayNameGroups()) rows += group.names.size();
  EXPECT_EQ(rows, tags.columnNameTranslations.size());
  rows = 0;
  for (const auto& group : tagcatalogue::tagSpaceRows()) rows += group.columnIDs.size();
  EXPECT_EQ(rows, tags.columnIDsToDescriptiveTagSpaceMapping.size());
}

TEST(TagManager, RowsOfEachTagSpace) {
  const TagManager& tags = englishCatalogue();
  const std::map<Space, Ids> expected = {
      {Space::Basic,
       {"name", "file_name", "file_name_without_any_extensions", "relative_path", "absolute_parent_path",
        "absolute_path", "tags", "creation_date", "modification_date", "parent", "full_path_name_length"}},
      {Space::Size, {"human_readable_size", "size_in_bytes", "size_in_kb", "size_in_mb"}},
      // The two placed by the ordering lists, then the rest in table order.
      {Space::EXIF,
       {"DateTimeOriginal", "DateTimeDigitized", "ImageWidth", "ImageHeight", "ModifyDate", "Copyright",
        "ExposureTime", "FNumber", "ISOSpeed", "ExifVersion", "CreateDate", "OffsetTime", "OffsetTimeOriginal",
        "OffsetTimeDigitized", "ShutterSpeedValue", "ApertureValue", "SubSecTime", "SubSecTimeOriginal",
        "SubSecTimeDigitized", "ExifImageWidth", "ExifImageHeight", "SerialNumber", "LensMake", "LensModel",
        "LensSerialNumber", "ImageEditor", "Exposure"}},
      {Space::GPS,
       {"GPSLatitude#", "XMPGPSLatitude#", "GPSLatitudeRef", "GPSLongitude#", "XMPGPSLongitude#",
        "GPSLongitudeRef", "GPSAltitude#", "GPSLatitude", "GPSLongitude", "GPSAltitude", "GPSAltitudeRef"}},
      {Space::IPTC,
       {"City", "XMPCity", "Country", "XMPCountry", "Province-State", "XMPState", "Sub-location", "XMPLocation"}},
  };
  // The whole map is compared, so each space, each id and each id's position must match. A sixth
  // space, or a row in the wrong place, fails the test.
  EXPECT_EQ(tags.columnIDArrayForDescriptiveTag, expected);

  // Every row is in its own space, has a source, and a second catalogue orders it the same way.
  for (const auto& [space, ids] : tags.columnIDArrayForDescriptiveTag) {
    for (const auto& id : ids) {
      // tagSpace must return the space whose list holds the id. This also proves that no id sits
      // in two lists.
      EXPECT_EQ(tags.tagSpace(id), space) << id;
      EXPECT_TRUE(tags.source(id).has_value()) << id;
    }
  }
  // This manager is built without setting the language again, and ids are not translated, so the
  // same expected map shows that two builds in one process order the rows the same way.
  EXPECT_EQ(TagManager().columnIDArrayForDescriptiveTag, expected);
}

TEST(TagManager, SourcesOfKeys) {
  const TagManager& tags = englishCatalogue();
  // Lookup is by exact key: "city" has a spotlight source but "CITY" has none. Display-name ids
  // such as "gps_latitude" have no source either.
  const std::vector<std::pair<std::string, std::optional<MetadataSource>>> cases = {
      {"size", MetadataSource::basicInformation},
      {"name", MetadataSource::basicInformation},
      {"GPSLatitude#", MetadataSource::exifTool},
      {"XMPLocation", MetadataSource::exifTool},
      {"GPSDataAvailable", MetadataSource::exifTool},
      {"computedSublocation", MetadataSource::exifTool},
      {"downloadDate", MetadataSource::spotlight},
      {"mediatypes", MetadataSource::spotlight},
      {"contentcreationdate", MetadataSource::spotlight},
      {"contentmodificationdate", MetadataSource::spotlight},
      {"dateadded", MetadataSource::spotlight},
      // Display names without a source, flags the info pane reads directly, and case differences.
      {"country", std::nullopt},
      {"layernames", std::nullopt},
      {"exif_date_time_original", std::nullopt},
      {"gps_latitude", std::nullopt},
      {"iptc_city", std::nullopt},
      {"av_title", std::nullopt},
      {"id3_track_number", std::nullopt},
      {"image_pixel_width", std::nullopt},
      {"md5", std::nullopt},
      {"XMPPresent", std::nullopt},
      {"CityDivergent", std::nullopt},
      {"city", MetadataSource::spotlight},
      {"CITY", std::nullopt},
  };
  // Streaming the key into each expectation names the case that failed.
  for (const auto& [key, source] : cases) EXPECT_EQ(tags.source(key), source) << key;
}

TEST(TagManager, DisplayNames) {
  const TagManager& tags = englishCatalogue();
  // Several ids share one display name, such as Sub-location and XMPLocation. An id with no
  // display-name entry, such as DateTimeOriginal, comes back as the id itself.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Sub-location", "Sub-Location"},
      {"XMPLocation", "Sub-Location"},
      {"Province-State", "Province/State"},
      {"XMPState", "Province/State"},
      {"iptc_province_state", "Province / State"},
      {"GPSDataAvailable", "GPS"},
      {"IPTCDataComplete", "IPTC"},
      {"name", "Name (with file extension)"},
      {"file_name", "Name (without file extension)"},
      {"file_name_without_any_extensions", "Name (up to first period only)"},
      {"GPSLatitudeRef", "Latitude Ref."},
      {"id3_initial_key", "Inital Key"},
      {"iptc_caption_abstract", "Description/ Caption"},
      {"sha512", "SHA512 Hash"},
      {"DateTimeOriginal", "DateTimeOriginal"},  // no display name: the identifier itself
      {"GeolocationCity", "GeolocationCity"},
      {"", ""},
  };
  for (const auto& [id, name] : cases) EXPECT_EQ(tags.translateColumnName(id), name) << id;
}

TEST(TagManager, CategoriesAndXmpColumns) {
  const TagManager& tags = englishCatalogue();
  // There are seven entries for five tag spaces: "-" sits between Size and EXIF and again between
  // GPS and IPTC. Under English the brief list equals the full one.
  const Ids categories = {"Basic", "Size", "-", "EXIF", "GPS", "-", "IPTC"};
  EXPECT_EQ(tags.localizedTagCategories, categories);
  EXPECT_EQ(tags.localizedBriefTagCategories, categories);

  // Each XMP column has its own flag key, except that both XMP GPS coordinate columns share
  // GPSDivergent. "City" and the lower-cased "xmpcity" get no flag, so matching is case-sensitive.
  const std::vector<std::pair<std::string, std::optional<std::string>>> flags = {
      {"XMPCity", "CityDivergent"},         {"XMPCountry", "CountryDivergent"},
      {"XMPState", "StateDivergent"},       {"XMPLocation", "SublocationDivergent"},
      {"XMPGPSLatitude#", "GPSDivergent"},  {"XMPGPSLongitude#", "GPSDivergent"},
      {"City", std::nullopt},               {"xmpcity", std::nullopt},
  };
  for (const auto& [id, flag] : flags) {
    EXPECT_EQ(TagManager::divergenceFlagKey(id), flag) << id;
    // isXMPColumn must agree with whether a flag exists. That makes the six flagged ids the XMP
    // columns, which matches the size of xmpColumnIDs.
    EXPECT_EQ(TagManager::isXMPColumn(id), flag.has_value()) << id;
  }
  EXPECT_EQ(TagManager::xmpColumnIDs().size(), 6u);
}

TEST(DescriptiveTagSpace, RawValuesAndAbbreviations) {
  // Abbreviations are localized, so the language is fixed before they are compared.
  platform::LocalizedStrings::useLanguage("en");
  // Raw values 0 to 4 map to Basic through IPTC. Values 5 and -1 lie outside that range and give
  // no space.
  EXPECT_EQ(makeDescriptiveTagSpace(0), Space::Basic);
  EXPECT_EQ(makeDescriptiveTagSpace(4), Space::IPTC);
  EXPECT_EQ(makeDescriptiveTagSpace(5), std::nullopt);
  EXPECT_EQ(makeDescriptiveTagSpace(-1), std::nullopt);
  EXPECT_EQ(localizedAbbreviation(Space::Basic), std::nullopt);
  EXPECT_EQ(localizedAbbreviation(Space::Size), std::nullopt);
  EXPECT_EQ(localizedAbbreviation(Space::EXIF), "EXIF");
  EXPECT_EQ(localizedAbbreviation(Space::GPS), "GPS");
  EXPECT_EQ(localizedAbbreviation(Space::IPTC), "IPTC");
}

TEST(TagManager, SharedIsBuiltOnceWhenAskedFromSeveralThreads) {
  std::vector<const TagManager*> seen(8);
  std::vector<std::thread> threads;
  // Each thread captures its own i and writes only its own slot. seen is sized before any thread
  // starts, so the vector never reallocates while they write.
  for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = &TagManager::shared(); });
  for (auto& thread : threads) thread.join();
  // Every pointer must equal the first, so all eight calls got the same manager.
  for (const TagManager* manager : seen) EXPECT_EQ(manager, seen.front());
}
