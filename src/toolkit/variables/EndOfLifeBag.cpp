/*
 * Keeps clean-up closures in a vector and runs them in insertion order from the destructor, after
 * logging a line.
 */
#include "toolkit/variables/EndOfLifeBag.h"

#include <utility>

#include "platform/core/Log.h"

namespace pellora {

EndOfLifeBag::~EndOfLifeBag() {
  platform::debugPrintLine("\"disposing of end of life bag\"");
  for (const auto& closure : closures) closure();
}

void EndOfLifeBag::add(std::function<void()> closure) { closures.push_back(std::move(closure)); }

}  // namespace pellora
