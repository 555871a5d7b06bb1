/*
 * Builds the tag catalogue once from the fixed tables and answers lookups on it. The constructor
 * copies the tables into string-keyed maps (column identifier to tag space, metadata key to
 * source, identifier to localized name), then sorts each tag space's rows by the ordering lists it
 * has just copied, so columnIDsByCategory must be filled before orderedRows runs. The static
 * helpers keep their own fixed tables and need no instance.
 */
#include "catalogue/TagManager.h"

#include <algorithm>
#include <limits>

#include "catalogue/TagCatalogueContents.h"
#include "platform/core/LocalizedStrings.h"

namespace pellora {
namespace {
// Called twice by the constructor; "-" entries are kept as written rather than localized so they
// stay recognisable as separators, and every other name is localized with the comment "tag
// category name".
std::vector<std::string> localizedCategories() {
  std::vector<std::string> categories;
  for (const char* name : {"Basic", "Size", "-", "EXIF", "GPS", "-", "IPTC"}) {
    categories.push_back(std::string_view(name) == "-" ? name : platform::localized(name, "tag category name"));
  }
  return categories;
}

// Each space's identifiers in table order, then sorted stably by their first place in the joined
// ordering lists; identifiers the lists do not hold keep their table order behind the others.
std::map<DescriptiveTagSpace, std::vector<std::string>> orderedRows(
    const std::vector<std::vector<std::string>>& orderingLists) {
  StringMap<std::size_t> firstPlace;
  std::size_t place = 0;
  for (const auto& list : orderingLists) {
    // try_emplace keeps the first place only: an identifier at place 3 in one list and place 10 in
    // a later one sorts at 3.
    for (const auto& id : list) firstPlace.try_emplace(id, place++);
  }
  const auto placeOf = [&](const std::string& id) {
    const auto found = firstPlace.find(id);
    // Unlisted identifiers get the largest size_t, so they compare after every listed one and, the
    // sort being stable, keep their table order.
    return found == firstPlace.end() ? std::numeric_limits<std::size_t>::max() : found->second;
  };
  std::map<DescriptiveTagSpace, std::vector<std::string>> rows;
  for (const auto& [space, ids] : tagcatalogue::tagSpaceRows()) {
    // Table rows naming the same space are joined into one list in table order.
    auto& list = rows[space];
    list.insert(list.end(), ids.begin(), ids.end());
  }
  for (auto& [space, list] : rows) {
    // Example: table order [a, b, c] with a at place 5, b unlisted and c at place 2 gives [c, a,
    // b].
    std::stable_sort(list.begin(), list.end(),
                     [&](const std::string& a, const std::string& b) { return placeOf(a) < placeOf(b); });
  }
  return rows;
}
}  // namespace

// The function-local static is initialized once even when first calls race from several threads.
const TagManager& TagManager::shared() {
  static const TagManager* manager = new TagManager();  // kept to the end: reads may run during exit
  return *manager;
}

TagManager::TagManager() {
  localizedTagCategories = localizedCategories();
  localizedBriefTagCategories = localizedCategories();
  for (const auto& [space, ids] : tagcatalogue::tagSpaceRows()) {
    for (std::string_view id : ids) columnIDsToDescriptiveTagSpaceMapping.emplace(id, space);
  }
  for (const auto& list : tagcatalogue::orderingLists()) columnIDsByCategory.emplace_back(list.begin(), list.end());
  for (const auto& [source, keys] : tagcatalogue::sourceRows()) {
    for (std::string_view key : keys) metaDataKeysToSourceMapping.emplace(key, source);
  }
  columnIDs.assign(tagcatalogue::tagListColumnIDs().begin(), tagcatalogue::tagListColumnIDs().end());
  for (const auto& group : tagcatalogue::displayNameGroups()) {
    for (const auto& [id, english] : group.names) {
      // Each name is localized with its group's comment, so groups can share English words yet be
      // translated apart.
      columnNameTranslations.emplace(id, platform::localized(english, group.comment));
    }
  }
  columnIDArrayForDescriptiveTag = orderedRows(columnIDsByCategory);
}

const std::set<std::string, std::less<>>& TagManager::xmpColumnIDs() {
  // Allocated and never freed, like the tables below, so lookups made during exit still find them.
  static const auto& ids = *new std::set<std::string, std::less<>>{"XMPCity",     "XMPCountry",      "XMPState",
                                                         "XMPLocation", "XMPGPSLatitude#", "XMPGPSLongitude#"};
  return ids;
}

// The set's transparent std::less<> lets the string_view be looked up without building a string.
bool TagManager::isXMPColumn(std::string_view columnID) { return xmpColumnIDs().contains(columnID); }

// Both GPS columns share one flag, "GPSDivergent"; any identifier not in the table gives none.
std::optional<std::string> TagManager::divergenceFlagKey(std::string_view xmpColumnID) {
  static const auto& flags = *new StringMap<std::string>{
      {"XMPCity", "CityDivergent"},          {"XMPCountry", "CountryDivergent"},
      {"XMPState", "StateDivergent"},        {"XMPLocation", "SublocationDivergent"},
      {"XMPGPSLatitude#", "GPSDivergent"},   {"XMPGPSLongitude#", "GPSDivergent"},
  };
  const auto found = flags.find(xmpColumnID);
  if (found == flags.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> TagManager::iptcCopyKey(std::string_view locationColumnID) {
  static const auto& keys = *new StringMap<std::string>{
      {"City", "IPTCCity"},
      {"Country", "IPTCCountry"},
      {"Province-State", "IPTCState"},
      {"Sub-location", "IPTCLocation"},
  };
  const auto found = keys.find(locationColumnID);
  if (found == keys.end()) return std::nullopt;
  return found->second;
}

std::string TagManager::translateColumnName(std::string_view key) const {
  const auto found = columnNameTranslations.find(key);
  // An identifier with no translation comes back unchanged as a new string.
  return found == columnNameTranslations.end() ? std::string(key) : found->second;
}

std::optional<MetadataSource> TagManager::source(std::string_view key) const {
  const auto found = metaDataKeysToSourceMapping.find(key);
  if (found == metaDataKeysToSourceMapping.end()) return std::nullopt;
  return found->second;
}

std::optional<DescriptiveTagSpace> TagManager::tagSpace(std::string_view columnID) const {
  const auto found = columnIDsToDescriptiveTagSpaceMapping.find(columnID);
  if (found == columnIDsToDescriptiveTagSpaceMapping.end()) return std::nullopt;
  return found->second;
}

}  // namespace pellora
