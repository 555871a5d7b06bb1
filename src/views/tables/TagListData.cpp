/*
 * The rows are a copy of the tag manager's column identifiers, taken at construction.
 */
#include "views/tables/TagListData.h"

#include "catalogue/TagManager.h"

namespace pellora {

TagListData::TagListData() : data(TagManager::shared().columnIDs) {}

}  // namespace pellora
