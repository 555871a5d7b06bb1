/*
 * Runs completer searches on the service's queue and delivers their answers on the main queue.
 * Each change bumps generation_, and every answer carries its generation back, so deliver() drops
 * answers to a superseded query. Setters called in one turn coalesce into a single queued start().
 */
#include "platform/geo/LocalSearchCompleter.h"

#include <optional>
#include <utility>

#include "platform/core/MainQueue.h"

namespace pellora::platform {

struct LocalSearchCompleter::Answer {
  std::uint64_t generation;
  std::vector<LocalSearchCompletion> results;
  std::optional<SearchError> error;
};

// self_ holds a pointer to this; queued work keeps only weak references, which expire once the
// completer, and self_ with it, is destroyed.
LocalSearchCompleter::LocalSearchCompleter(GeolocationService& service)
    : service_(service), self_(std::make_shared<LocalSearchCompleter*>(this)) {}

void LocalSearchCompleter::setQueryFragment(std::string fragment) {
  queryFragment_ = std::move(fragment);
  if (queryFragment_.empty()) {
    cancel();
  } else {
    searchAgain();
  }
}

void LocalSearchCompleter::setRegion(const CoordinateRegion& region) {
  region_ = region;
  if (!queryFragment_.empty()) searchAgain();
}

void LocalSearchCompleter::setResultTypes(unsigned resultTypes) {
  resultTypes_ = resultTypes;
  if (!queryFragment_.empty()) searchAgain();
}

void LocalSearchCompleter::cancel() {
  ++generation_;
  searchWanted_ = false;
  results_.clear();
}

// A fragment and a region set in the same turn of the main queue make one search.
void LocalSearchCompleter::searchAgain() {
  ++generation_;
  searchWanted_ = true;
  // Several setters in one turn each bump the generation but queue only one start, and that start
  // searches with the latest values.
  if (startQueued_) return;
  startQueued_ = true;
  MainQueue::async([self = std::weak_ptr(self_)] {
    const auto owner = self.lock();
    if (owner) (*owner)->start();
  });
}

void LocalSearchCompleter::start() {
  startQueued_ = false;
  // A cancel() made after the start was queued leaves nothing to search.
  if (!searchWanted_) return;
  searchWanted_ = false;
  ++answersAwaited_;
  const bool proposesAddresses = (resultTypes_ & address) != 0;
  // The fragment and region are copied, so setters called later do not change a search already
  // under way.
  service_.asyncSearch([self = std::weak_ptr(self_), generation = generation_, fragment = queryFragment_,
                        region = region_, proposesAddresses](const PlaceSearchIndex* index) {
    Answer answer{generation, {}, std::nullopt};
    if (!index) {
      answer.error = SearchError{"The place database could not be read"};
    } else if (proposesAddresses) {
      answer.results = index->search(fragment, region);
    }
    MainQueue::async([self, answer = std::move(answer)] {
      const auto owner = self.lock();
      if (owner) (*owner)->deliver(answer);
    });
  });
}

void LocalSearchCompleter::deliver(const Answer& answer) {
  // The count goes down before the generation check, so dropped answers still let isSearching()
  // turn false.
  --answersAwaited_;
  if (answer.generation != generation_) return;  // a newer fragment, region or a cancel came since
  if (answer.error) {
    results_.clear();
    if (delegate_) delegate_->completerDidFailWithError(*this, *answer.error);
    return;
  }
  results_ = answer.results;
  if (delegate_) delegate_->completerDidUpdateResults(*this);
}

}  // namespace pellora::platform
