/*
 * Starts a defaults observation of one key. Its callback captures only the shared closure and the
 * store pointer, never the responder. Its cancellation goes into the end-of-life bag, so
 * destroying the responder stops it.
 */
#include "toolkit/variables/KVOResponder.h"

#include <utility>

namespace pellora {

KVOResponder::KVOResponder(std::string keyPath, platform::UserDefaults& object, bool hot, ReactingFunc reactingFunc)
    : observedKeyPath(std::move(keyPath)),
      object(&object),
      reactingFunc(std::make_shared<const ReactingFunc>(std::move(reactingFunc))) {
  // The observer holds what it calls, never the responder itself.
  auto observation = std::make_shared<platform::DefaultsObservation>(object.observe(
      observedKeyPath, [func = this->reactingFunc, store = this->object](const std::string& changedKey) {
        (*func)(*store, changedKey);
      }));
  endOfLifeBag.add([observation] { observation->cancel(); });
  if (hot) (*this->reactingFunc)(object, observedKeyPath);
}

}  // namespace pellora
