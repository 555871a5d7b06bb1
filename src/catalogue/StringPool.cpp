#include "catalogue/StringPool.h"

namespace pellora {

InternedString StringPool::intern(std::string_view text) {
  const HashedText key(text);
  // The top bits pick the shard; the table inside uses the low bits.
  Shard& shard = shards_[(key.hash >> 56) % shardCount];
  std::lock_guard guard(shard.lock);
  const auto found = shard.pool.find(key);
  if (found != shard.pool.end()) return *found;
  return *shard.pool.insert(InternedString(text)).first;
}

void StringPool::removeAll() {
  for (Shard& shard : shards_) {
    std::unordered_set<InternedString, Hash, Equal> emptied;
    {
      std::lock_guard guard(shard.lock);
      emptied.swap(shard.pool);
    }
    // `emptied` releases its texts here, outside the lock.
  }
}

std::size_t StringPool::size() const {
  std::size_t total = 0;
  for (const Shard& shard : shards_) {
    std::lock_guard guard(shard.lock);
    total += shard.pool.size();
  }
  return total;
}

}  // namespace pellora

