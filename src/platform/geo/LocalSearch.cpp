/*
 * Looks up the place that a completion stands for on the service's queue, then passes exactly one
 * of a response or an error to the handler on the main queue.
 */
#include "platform/geo/LocalSearch.h"

#include <utility>

#include "platform/core/MainQueue.h"

namespace pellora::platform {

void LocalSearch::start(CompletionHandler completionHandler) {
  if (!completionHandler) return;
  // Captures a copy of the completion rather than this, so the LocalSearch need not outlive the
  // search it started.
  service_.asyncSearch([completion = request_.completion,
                        completionHandler = std::move(completionHandler)](const PlaceSearchIndex* index) {
    std::optional<LocalSearchResponse> response;
    std::optional<SearchError> error;
    if (!index) {
      error = SearchError{"The place database could not be read"};
    } else if (auto item = index->mapItem(completion)) {
      response = LocalSearchResponse{{std::move(*item)}};
    } else {
      error = SearchError{"No results"};
    }
    MainQueue::async([completionHandler, response = std::move(response), error = std::move(error)] {
      completionHandler(response, error);
    });
  });
}

}  // namespace pellora::platform
