#pragma once
// The fixed tables from which TagManager is built.
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/DescriptiveTagSpace.h"
#include "catalogue/MetadataSource.h"

namespace pellora::tagcatalogue {

struct TagSpaceRows {
  DescriptiveTagSpace space;
  std::vector<std::string_view> columnIDs;
};

struct SourceRows {
  MetadataSource source;
  std::vector<std::string_view> keys;
};

struct DisplayNameGroup {
  std::string_view comment;  // of the localized-strings lookup
  std::vector<std::pair<std::string_view, std::string_view>> names;  // identifier, English display name
};

const std::vector<TagSpaceRows>& tagSpaceRows();
const std::vector<std::vector<std::string_view>>& orderingLists();
const std::vector<SourceRows>& sourceRows();
const std::vector<std::string_view>& tagListColumnIDs();
const std::vector<DisplayNameGroup>& displayNameGroups();

}  // namespace pellora::tagcatalogue
