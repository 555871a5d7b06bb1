#pragma once
// What a place search completer tells its owner, on the main thread.
#include "platform/geo/SearchError.h"

namespace pellora::platform {

class LocalSearchCompleter;

class LocalSearchCompleterDelegate {
 public:
  virtual ~LocalSearchCompleterDelegate() = default;
  // New proposals for the current query fragment are in the completer's results.
  virtual void completerDidUpdateResults(LocalSearchCompleter& completer) = 0;
  virtual void completerDidFailWithError(LocalSearchCompleter& completer, const SearchError& error) = 0;
};

}  // namespace pellora::platform
