/*
 * Owns a reference-counted block: a header, then the text's bytes. Copies share one block, and the
 * last owner to let go frees it. An empty text holds no block, so view() gives an empty view and
 * no memory is used.
 */
#include "catalogue/InternedString.h"

#include <cstring>
#include <new>
#include <utility>

namespace pellora {

// One allocation: the block's header, then the text's bytes.
InternedString::InternedString(std::string_view text) {
  if (text.empty()) return;
  void* memory = ::operator new(sizeof(Block) + text.size());
  block_ = new (memory) Block{{1}, text.size()};
  std::memcpy(reinterpret_cast<char*>(block_ + 1), text.data(), text.size());
}

InternedString::InternedString(const InternedString& other) noexcept : block_(other.block_) {
  if (block_) block_->references.fetch_add(1, std::memory_order_relaxed);
}

// The argument is taken by value, so the copy or move happens there. After the swap, the block
// this object held before is released when `other` goes out of scope.
InternedString& InternedString::operator=(InternedString other) noexcept {
  std::swap(block_, other.block_);
  return *this;
}

InternedString::~InternedString() {
  if (block_ && block_->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    block_->~Block();
    ::operator delete(block_);
  }
}

std::string_view InternedString::view() const noexcept {
  if (!block_) return {};
  return {reinterpret_cast<const char*>(block_ + 1), block_->size};
}

}  // namespace pellora
