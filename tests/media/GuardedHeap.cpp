/*
 * Replaces the global `new` and `delete` so that, while a `GuardedHeap` object lives on the
 * current thread, each allocation gets its own mapping ending in an inaccessible page. The block
 * sits at the end of its usable pages, so a write past its 16-byte-rounded size faults at once.
 * The bytes between the requested and rounded size are filled with padding and checked when the
 * block is freed, and each damaged block adds to the overrun count. Freed pointers are first
 * looked up in a fixed table of live guarded blocks; anything not found goes to `free`.
 */
#include "GuardedHeap.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace pellora::testing {
namespace {
constexpr unsigned char padding = 0xA5;

// Records one live guarded block: the pointer handed out, the whole mapping to unmap, and the
// requested and rounded sizes that bound the padding.
struct Block {
  void* pointer = nullptr;
  void* mapping = nullptr;
  std::size_t mappingLength = 0;
  std::size_t size = 0;
  std::size_t rounded = 0;
};

// Per thread, so a guard on one thread leaves allocations on other threads on `malloc`.
thread_local int guardDepth = 0;
std::atomic<int> liveBlocks{0};
std::atomic<int> overrunCount{0};
std::mutex blocksMutex;
std::array<Block, 4096> blocks;

std::size_t pageSize() {
  static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

void* guardedAllocation(std::size_t size) {
  // Example: 10 bytes round to 16; with 4096-byte pages, `usable` is 4096 and `length` 8192, and
  // the pointer is base + 4080, so bytes 10 to 15 hold padding and byte 16 is the protected page.
  const std::size_t rounded = (std::max<std::size_t>(size, 1) + 15) / 16 * 16;
  const std::size_t page = pageSize();
  const std::size_t usable = (rounded + page - 1) / page * page;
  const std::size_t length = usable + page;
  void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) throw std::bad_alloc();
  auto* base = static_cast<unsigned char*>(mapping);
  mprotect(base + usable, page, PROT_NONE);
  unsigned char* pointer = base + usable - rounded;
  std::memset(pointer + size, padding, rounded - size);
  std::lock_guard lock(blocksMutex);
  for (Block& block : blocks) {
    if (block.pointer != nullptr) continue;
    block = {pointer, mapping, length, size, rounded};
    ++liveBlocks;
    return pointer;
  }
  std::abort();  // more live guarded blocks than a test should ever hold
}

bool releasedGuarded(void* pointer) {
  // Without any live guarded block the lock and table scan are skipped.
  if (liveBlocks.load() == 0) return false;
  std::lock_guard lock(blocksMutex);
  // The lookup ignores the guard depth, so a guarded block freed after its guard has ended is
  // still unmapped rather than passed to `free`.
  for (Block& block : blocks) {
    if (block.pointer != pointer) continue;
    const auto* bytes = static_cast<const unsigned char*>(pointer);
    for (std::size_t i = block.size; i < block.rounded; ++i) {
      if (bytes[i] != padding) {
        ++overrunCount;
        break;
      }
    }
    munmap(block.mapping, block.mappingLength);
    block = {};
    --liveBlocks;
    return true;
  }
  return false;
}

void* allocation(std::size_t size) {
  if (guardDepth > 0) return guardedAllocation(size);
  // A zero-size request asks `malloc` for one byte, as `malloc(0)` may return null, which would be
  // taken for failure.
  if (void* pointer = std::malloc(size == 0 ? 1 : size)) return pointer;
  throw std::bad_alloc();
}

void release(void* pointer) {
  if (pointer == nullptr || releasedGuarded(pointer)) return;
  std::free(pointer);
}
}  // namespace

GuardedHeap::GuardedHeap() { ++guardDepth; }
GuardedHeap::~GuardedHeap() { --guardDepth; }
int GuardedHeap::overruns() { return overrunCount.load(); }

}  // namespace pellora::testing

void* operator new(std::size_t size) { return pellora::testing::allocation(size); }
void* operator new[](std::size_t size) { return pellora::testing::allocation(size); }
void operator delete(void* pointer) noexcept { pellora::testing::release(pointer); }
void operator delete[](void* pointer) noexcept { pellora::testing::release(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { pellora::testing::release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { pellora::testing::release(pointer); }
