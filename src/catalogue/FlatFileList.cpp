#include "catalogue/FlatFileList.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory_resource>
#include <numeric>
#include <span>
#include <string_view>
#include <thread>

#include "catalogue/NodeSortKey.h"

namespace pellora {
namespace {
using Files = std::vector<std::shared_ptr<Node>>;
using Position = std::vector<std::uint32_t>::iterator;

// Long lists read their keys on several threads: reading a key is mostly waiting for memory (or,
// the first time, for the file), and each node's key is independent of the others.
constexpr size_t nodesPerKeyThread = 4096;
constexpr unsigned maxKeyThreads = 4;
// Each thread reads its keys in batches: the store is asked for a batch at once, and the texts a
// batch makes are freed before the next one's are made.
constexpr size_t nodesPerBatch = 2048;

// Calls work(part, begin, end) for consecutive parts of [0, count), each on its own thread;
// part < maxKeyThreads.
template <class Work>
void inParallel(size_t count, Work work) {
  const unsigned threads = static_cast<unsigned>(std::clamp<size_t>(
      count / nodesPerKeyThread, 1, std::min(maxKeyThreads, std::max(1u, std::thread::hardware_concurrency()))));
  const size_t chunk = (count + threads - 1) / threads;
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < threads; ++t) {
    helpers.emplace_back([&work, t, chunk, count] { work(t, t * chunk, std::min(count, (t + 1) * chunk)); });
  }
  work(0u, 0, std::min(count, chunk));
  for (auto& helper : helpers) helper.join();
}

template <class Key>
struct Keyed {
  Key key;
  std::uint32_t index;
};

// Text keys are written into a buffer per reading thread and sorted as views: the sort moves
// small plain values.
using TextBuffers = std::array<std::pmr::monotonic_buffer_resource, maxKeyThreads>;

// A sort that may be abandoned while it waits for files to be read: each batch's unread files are
// read first, with the check asked before each read. Once it answers true, every reading thread
// stops and the sort leaves the list as it was.
class Abandonment {
 public:
  explicit Abandonment(const std::function<bool()>& abandoned) : abandoned_(abandoned) {}
  // False once the sort is abandoned.
  bool readFirst(const NodeSortKey& key, std::span<Node* const> nodes) {
    if (!abandoned_ || stopped_) return !stopped_;
    if (!key.readUnread(nodes, [&] { return stopped_ || abandoned_(); })) stopped_ = true;
    return !stopped_;
  }
  bool stopped() const { return stopped_; }

 private:
  const std::function<bool()>& abandoned_;
  std::atomic<bool> stopped_{false};
};

// Orders the node indices in [first, last) stably by the keys read(nodes, part) gives for batches
// of nodes (part: the reading thread's number), then calls onTie(begin, end) for each run of two
// or more nodes with equal keys. Nothing is ordered once the sort is abandoned.
template <class Read, class OnTie>
void sortByKeys(const Files& files, Position first, Position last, const NodeSortKey& key, Abandonment& abandonment,
                Read read, OnTie onTie) {
  using Key = typename decltype(read(std::span<Node* const>(), 0u))::value_type;
  const bool largerFirst = key.largerFirst();
  std::vector<Keyed<Key>> keyed(static_cast<size_t>(last - first));
  inParallel(keyed.size(), [&](unsigned part, size_t begin, size_t end) {
    std::vector<Node*> nodes;
    for (size_t batch = begin; batch < end; batch += nodesPerBatch) {
      const size_t batchEnd = std::min(end, batch + nodesPerBatch);
      nodes.clear();
      for (size_t i = batch; i < batchEnd; ++i) nodes.push_back(files[first[static_cast<std::ptrdiff_t>(i)]].get());
      if (!abandonment.readFirst(key, nodes)) return;
      auto keys = read(nodes, part);
      for (size_t i = batch; i < batchEnd; ++i) keyed[i] = {std::move(keys[i - batch]), first[static_cast<std::ptrdiff_t>(i)]};
    }
  });
  if (abandonment.stopped()) return;
  if (largerFirst) {
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return b.key < a.key; });
  } else {
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  }
  for (size_t i = 0; i < keyed.size(); ++i) first[static_cast<std::ptrdiff_t>(i)] = keyed[i].index;
  for (size_t start = 0; start < keyed.size();) {
    size_t end = start + 1;
    while (end < keyed.size() && keyed[end].key == keyed[start].key) ++end;
    if (end - start > 1) onTie(first + static_cast<std::ptrdiff_t>(start), first + static_cast<std::ptrdiff_t>(end));
    start = end;
  }
}

template <class OnTie>
void sortByMode(const Files& files, Position first, Position last, SortMode mode, Abandonment& abandonment, OnTie onTie) {
  const NodeSortKey key(mode);
  switch (key.kind()) {
    case NodeSortKey::Kind::text: {
      TextBuffers buffers;
      return sortByKeys(files, first, last, key, abandonment, [&](std::span<Node* const> nodes, unsigned part) {
        return key.textKeys(nodes, buffers[part]);
      }, onTie);
    }
    case NodeSortKey::Kind::date:
      return sortByKeys(files, first, last, key, abandonment,
                        [&](std::span<Node* const> nodes, unsigned) { return key.dateKeys(nodes); }, onTie);
    case NodeSortKey::Kind::size:
      return sortByKeys(files, first, last, key, abandonment,
                        [&](std::span<Node* const> nodes, unsigned) { return key.sizeKeys(nodes); }, onTie);
  }
}
}  // namespace

bool FlatFileList::sort(SortMode firstSortMode, SortMode secondSortMode, const std::function<bool()>& abandoned) {
  if (files.size() < 2) return true;
  Abandonment abandonment(abandoned);
  std::vector<std::uint32_t> order(files.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorting by the first mode, then each run of nodes it finds the same by the second, is the
  // stable sort by both; the second keys are read only for the nodes that need them.
  const bool secondDecides = !NodeSortKey::sameKey(firstSortMode, secondSortMode);
  sortByMode(files, order.begin(), order.end(), firstSortMode, abandonment, [&](Position begin, Position end) {
    if (secondDecides) sortByMode(files, begin, end, secondSortMode, abandonment, [](Position, Position) {});
  });
  if (abandonment.stopped()) return false;
  Files sorted;
  sorted.reserve(files.size());
  for (const auto index : order) sorted.push_back(std::move(files[index]));
  files = std::move(sorted);
  return true;
}

bool FlatFileList::sortWaitsForReads(SortMode firstSortMode, SortMode secondSortMode) const {
  if (files.size() < 2) return false;
  std::vector<Node*> nodes;
  nodes.reserve(files.size());
  for (const auto& node : files) nodes.push_back(node.get());
  return NodeSortKey(firstSortMode).waitsForReads(nodes) ||
         (!NodeSortKey::sameKey(firstSortMode, secondSortMode) && NodeSortKey(secondSortMode).waitsForReads(nodes));
}

}  // namespace pellora
