#pragma once
// Proposes places while the user types a place's name: set the query fragment (and the region the
// map shows, which ranks the places inside it first) and the delegate is told of the proposals
// later on the main queue. Only the latest fragment is answered: an answer for an older fragment or
// region, or one that arrives after cancel(), is dropped. Used on the main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/geo/CoordinateRegion.h"
#include "platform/geo/GeolocationService.h"
#include "platform/geo/LocalSearchCompleterDelegate.h"
#include "platform/geo/LocalSearchCompletion.h"

namespace pellora::platform {

class LocalSearchCompleter {
 public:
  // Which kinds of proposal to make; the database's places, regions and countries are addresses,
  // and it holds no points of interest.
  enum ResultType : unsigned { address = 1, pointOfInterest = 2, query = 4 };

  explicit LocalSearchCompleter(GeolocationService& service = GeolocationService::shared());
  LocalSearchCompleter(const LocalSearchCompleter&) = delete;
  LocalSearchCompleter& operator=(const LocalSearchCompleter&) = delete;

  // Not owned; nullptr tells no one.
  void setDelegate(LocalSearchCompleterDelegate* delegate) { delegate_ = delegate; }
  LocalSearchCompleterDelegate* delegate() const { return delegate_; }

  // A new fragment starts a new search; an empty one cancels instead.
  void setQueryFragment(std::string fragment);
  const std::string& queryFragment() const { return queryFragment_; }
  void setRegion(const CoordinateRegion& region);
  const CoordinateRegion& region() const { return region_; }
  void setResultTypes(unsigned resultTypes);
  unsigned resultTypes() const { return resultTypes_; }

  // The proposals of the last answer, best first.
  const std::vector<LocalSearchCompletion>& results() const { return results_; }
  bool isSearching() const { return searchWanted_ || answersAwaited_ > 0; }
  // Drops the search under way and the proposals; the delegate is not told.
  void cancel();

 private:
  struct Answer;

  void searchAgain();
  void start();
  void deliver(const Answer& answer);

  GeolocationService& service_;
  LocalSearchCompleterDelegate* delegate_ = nullptr;
  std::string queryFragment_;
  CoordinateRegion region_;
  unsigned resultTypes_ = address | pointOfInterest | query;
  std::vector<LocalSearchCompletion> results_;
  std::uint64_t generation_ = 0;  // which search an answer must belong to
  bool searchWanted_ = false;     // a search starts at the next turn of the main queue
  bool startQueued_ = false;
  int answersAwaited_ = 0;
  // Answers find the completer through weak references to this, which go with the completer.
  std::shared_ptr<LocalSearchCompleter*> self_;
};

}  // namespace pellora::platform
