#pragma once
// Clean-up closures that run, in the order they were added, when the bag's owner goes away.
#include <functional>
#include <vector>

namespace pellora {

class EndOfLifeBag {
 public:
  EndOfLifeBag() = default;
  EndOfLifeBag(const EndOfLifeBag&) = delete;
  EndOfLifeBag& operator=(const EndOfLifeBag&) = delete;
  // Prints its line on standard output, then runs every closure once, on the freeing thread.
  ~EndOfLifeBag();

  void add(std::function<void()> closure);

 private:
  std::vector<std::function<void()>> closures;
};

}  // namespace pellora
