#pragma once
// While a GuardedHeap lives, the C++ allocations of its thread end right before an inaccessible
// page, with the few bytes that round a block up to 16 filled with a known pattern. A write past
// the end of such a block stops the test at once (the page) or is counted when the block is
// freed (the pattern). Linked into a test program of its own: it replaces operator new there.
namespace pellora::testing {

class GuardedHeap {
 public:
  GuardedHeap();
  ~GuardedHeap();
  GuardedHeap(const GuardedHeap&) = delete;
  GuardedHeap& operator=(const GuardedHeap&) = delete;

  // Guarded blocks freed so far whose padding had been written over.
  static int overruns();
};

}  // namespace pellora::testing
