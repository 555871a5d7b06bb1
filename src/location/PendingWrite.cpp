#include "location/PendingWrite.h"

namespace pellora {

ConsolidatedWrite ConsolidatedWrite::from(const PendingWrite& write) {
  ConsolidatedWrite consolidated{write.filePath, write.node, write.tagValuePairs, {}};
  if (write.completionHandler) consolidated.completionHandlers.push_back(write.completionHandler);
  return consolidated;
}

void ConsolidatedWrite::merge(const PendingWrite& write) {
  const auto& pairs = write.tagValuePairs;
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    bool replaced = false;
    for (size_t j = 0; j + 1 < allTagValuePairs.size(); j += 2) {
      if (allTagValuePairs[j] == pairs[i]) {
        allTagValuePairs[j + 1] = pairs[i + 1];
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      allTagValuePairs.push_back(pairs[i]);
      allTagValuePairs.push_back(pairs[i + 1]);
    }
  }
  if (write.completionHandler) completionHandlers.push_back(write.completionHandler);
}

}  // namespace pellora
