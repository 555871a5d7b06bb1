#pragma once
// Observes one key of a user-defaults store and calls a closure on every change of exactly that
// key, on the thread that changed it. The observation ends with the responder, through its
// end-of-life bag; a responder may be freed from inside its own callback or while another thread
// is telling it of a change.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/UserDefaults.h"
#include "toolkit/variables/EndOfLifeBag.h"

namespace pellora {

class KVOResponder {
 public:
  using ReactingFunc = std::function<void(platform::UserDefaults& object, const std::string& keyPath)>;

  // `hot`: also calls the closure once, at the end of construction.
  KVOResponder(std::string keyPath, platform::UserDefaults& object, bool hot, ReactingFunc reactingFunc);
  KVOResponder(const KVOResponder&) = delete;
  KVOResponder& operator=(const KVOResponder&) = delete;

  const std::string& keyPath() const { return observedKeyPath; }
  platform::UserDefaults& observedObject() const { return *object; }

 private:
  const std::string observedKeyPath;
  platform::UserDefaults* const object;
  // Shared with the observation, so a call under way keeps it even when the responder goes.
  const std::shared_ptr<const ReactingFunc> reactingFunc;
  // Declared last so it goes first: the observation ends before anything else of the responder.
  EndOfLifeBag endOfLifeBag;
};

}  // namespace pellora
