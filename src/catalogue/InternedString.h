#pragma once
// An immutable text shared by reference count: the string pool hands these out so that equal
// paths, keys and values stored many times keep one copy of their text.
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace pellora {

class InternedString {
 public:
  InternedString() = default;  // empty text, no allocation
  explicit InternedString(std::string_view text);
  InternedString(const InternedString& other) noexcept;
  InternedString(InternedString&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  InternedString& operator=(InternedString other) noexcept;
  ~InternedString();

  std::string_view view() const noexcept;
  // Asks for the text's memory ahead of a view(), so that several texts arrive together.
  void prefetch() const noexcept { __builtin_prefetch(block_); }
  std::string str() const { return std::string(view()); }

  // True when both hold the very same shared copy (not merely equal text).
  bool sharesTextWith(const InternedString& other) const noexcept { return block_ == other.block_; }

 private:
  struct Block {
    std::atomic<std::size_t> references;
    std::size_t size;
  };
  Block* block_ = nullptr;
};

}  // namespace pellora
