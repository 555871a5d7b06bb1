/*
 * Reads and extends the stored column list through the defaults object given at construction; add
 * rewrites the whole list.
 */
#include "filelist/ColumnListData.h"

namespace pellora {

ColumnListData::ColumnListData(platform::UserDefaults& defaults) : defaults(defaults) {}

std::vector<std::string> ColumnListData::value() const { return defaults.stringList(storageKey).value_or(std::vector<std::string>{}); }

void ColumnListData::add(const std::string& columnId) {
  auto stored = defaults.stringList(storageKey);
  if (!stored) return;
  stored->push_back(columnId);
  defaults.set(storageKey, platform::DefaultsValue(*stored));
}

}  // namespace pellora
