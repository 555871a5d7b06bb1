#pragma once
// Finds the place a completer's proposal stands for. The answer comes later on the main queue:
// a response with one map item, or an error ("No results") for a proposal the place search
// does not know.
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/geo/GeolocationService.h"
#include "platform/geo/LocalSearchCompletion.h"
#include "platform/geo/MapItem.h"
#include "platform/geo/SearchError.h"

namespace pellora::platform {

struct LocalSearchRequest {
  explicit LocalSearchRequest(LocalSearchCompletion completion) : completion(std::move(completion)) {}
  LocalSearchCompletion completion;
};

struct LocalSearchResponse {
  std::vector<MapItem> mapItems;
};

class LocalSearch {
 public:
  // Exactly one of the two is present.
  using CompletionHandler =
      std::function<void(const std::optional<LocalSearchResponse>& response, const std::optional<SearchError>& error)>;

  explicit LocalSearch(LocalSearchRequest request, GeolocationService& service = GeolocationService::shared())
      : request_(std::move(request)), service_(service) {}

  void start(CompletionHandler completionHandler);

 private:
  LocalSearchRequest request_;
  GeolocationService& service_;
};

}  // namespace pellora::platform
