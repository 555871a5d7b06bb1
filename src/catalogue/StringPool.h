#pragma once
// Interns texts so that equal paths, keys and values share one copy. Thread-safe; split into
// shards with a lock each, so that readers storing from several threads seldom wait.
#include <array>
#include <cstddef>
#include <mutex>
#include <string_view>
#include <unordered_set>

#include "catalogue/HashedText.h"
#include "catalogue/InternedString.h"

namespace pellora {

class StringPool {
 public:
  // The pooled text equal to `text`, entering it first when the pool has none.
  InternedString intern(std::string_view text);

  // Forgets every pooled text. Texts handed out before stay valid; later interns share afresh.
  void removeAll();

  // The number of distinct texts pooled.
  std::size_t size() const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(const InternedString& s) const { return std::hash<std::string_view>{}(s.view()); }
    std::size_t operator()(const HashedText& key) const { return key.hash; }
  };
  struct Equal {
    using is_transparent = void;
    bool operator()(const InternedString& a, const InternedString& b) const { return a.view() == b.view(); }
    bool operator()(const HashedText& a, const InternedString& b) const { return a.text == b.view(); }
    bool operator()(const InternedString& a, const HashedText& b) const { return a.view() == b.text; }
  };
  struct alignas(64) Shard {
    mutable std::mutex lock;
    std::unordered_set<InternedString, Hash, Equal> pool;
  };
  static constexpr std::size_t shardCount = 16;

  std::array<Shard, shardCount> shards_;
};

}  // namespace pellora
