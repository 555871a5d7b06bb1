#pragma once
// The catalogue of column identifiers: for each, its localized display name, the info-pane tag
// space that shows it and the metadata source whose reader supplies it. Built once, on first use
// from any thread, and read without locks afterwards.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/DescriptiveTagSpace.h"
#include "catalogue/MetadataSource.h"
#include "catalogue/StringMap.h"

namespace pellora {

class TagManager {
 public:
  using DescriptiveTagSpace = pellora::DescriptiveTagSpace;

  static const TagManager& shared();
  TagManager();

  // The info-pane rows of each tag space, in display order.
  std::map<DescriptiveTagSpace, std::vector<std::string>> columnIDArrayForDescriptiveTag;
  // "Basic", "Size", "-", "EXIF", "GPS", "-", "IPTC", localized; "-" marks a separator.
  std::vector<std::string> localizedTagCategories;
  std::vector<std::string> localizedBriefTagCategories;
  StringMap<DescriptiveTagSpace> columnIDsToDescriptiveTagSpaceMapping;
  // The ordering lists the rows are sorted by; "-" marks a separator.
  std::vector<std::vector<std::string>> columnIDsByCategory;
  StringMap<MetadataSource> metaDataKeysToSourceMapping;
  // The identifiers the tag list offers.
  std::vector<std::string> columnIDs;
  // Column identifier to localized display name.
  StringMap<std::string> columnNameTranslations;

  // "XMPCity", "XMPCountry", "XMPState", "XMPLocation", "XMPGPSLatitude#", "XMPGPSLongitude#".
  static const std::set<std::string, std::less<>>& xmpColumnIDs();
  static bool isXMPColumn(std::string_view columnID);
  // The key of the per-file flag telling that this XMP copy disagrees with its IPTC or GPS copy.
  static std::optional<std::string> divergenceFlagKey(std::string_view xmpColumnID);
  // The key of the IPTC copy alone of a location field ("City" gives "IPTCCity"): the field's own
  // key holds the XMP copy where IPTC lacks the field.
  static std::optional<std::string> iptcCopyKey(std::string_view locationColumnID);

  // The display name, or the key itself when it has none.
  std::string translateColumnName(std::string_view key) const;
  // The source whose reader supplies the key's value; none for a key the catalogue does not map.
  std::optional<MetadataSource> source(std::string_view key) const;
  std::optional<DescriptiveTagSpace> tagSpace(std::string_view columnID) const;
};

}  // namespace pellora
