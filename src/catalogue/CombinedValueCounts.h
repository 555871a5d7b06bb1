#pragma once
// One key's values over a list of nodes, counted by value: the combined value is read from the
// counts, and a file whose value changes changes only its own count. Whoever combines the same key
// over the same list shares one count (the selection assigned again after a write finds it), brought
// up to date by the files forgotten since it last looked (MetadataStorage's removal journal) and by
// the reads that arrive for files still being read. So a file's event costs the same whatever the
// length of the list. Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "catalogue/CombinedValuesWrapper.h"
#include "catalogue/DataIsReadyObserver.h"
#include "catalogue/MetadataSource.h"

namespace pellora {

class Node;

class CombinedValueCounts : public DataIsReadyObserver, public std::enable_shared_from_this<CombinedValueCounts> {
 public:
  using Nodes = std::vector<std::shared_ptr<Node>>;

  // The counts of `key` over `nodes`, shared with every holder of the counts of the same key over
  // the same nodes, and up to date.
  static std::shared_ptr<CombinedValueCounts> of(const Nodes& nodes, const std::string& key, MetadataSource source);

  // Two texts of a key are one value when their classes are equal: numbers of a numeric key (ending
  // in "#") by their number, coordinates as shown, other texts as they are.
  static std::string valueClass(std::string_view key, const std::string& text);

  // The combined value now (files forgotten since the last look are looked at again first).
  CombinedValuesWrapper combined();
  // The files, each once, whose value is still being read.
  std::size_t waitingCount();
  // Told, after the counts have taken it in, of each arrival of a file still being read.
  void addWaiter(const std::shared_ptr<DataIsReadyObserver>& waiter);
  void removeWaiter(const DataIsReadyObserver& waiter);

  const Nodes& nodes() const { return nodes_; }
  const std::string& key() const { return key_; }
  MetadataSource source() const { return source_; }

  void update(MetadataSource source) override;
  void dataIsReady(MetadataSource source, Node& node) override;

  ~CombinedValueCounts() override;
  CombinedValueCounts(const CombinedValueCounts&) = delete;
  CombinedValueCounts& operator=(const CombinedValueCounts&) = delete;

 private:
  CombinedValueCounts(Nodes nodes, std::string key, MetadataSource source);
  void countAll();
  // Brings the counts up to date with the files forgotten since the last look.
  void refresh();
  // Looks at the node's value again, at each of its places in the list.
  void recount(Node& node);
  // Counts the value at a place whose slot counts nothing; true when it is still being read (the
  // caller notes the node as waiting).
  bool recountAt(std::size_t index);
  // Takes a place's value off the counts.
  void take(std::size_t index);

  struct Slot {
    enum class State : std::uint8_t { waiting, missing, value } state = State::waiting;
    std::uint32_t valueId = 0;
  };
  struct Value {
    std::string text;  // that of the value's first file in the list
    std::size_t count = 0;
    std::size_t first = 0;
  };

  const Nodes nodes_;
  const std::string key_;
  const MetadataSource source_;
  std::vector<Slot> slots_;
  std::unordered_map<std::string, std::uint32_t> idOfClass_;
  std::vector<Value> values_;
  std::size_t counted_ = 0;  // the values with a count
  std::size_t missing_ = 0;
  // The nodes still being read, each registered to tell the counts of its read.
  std::unordered_set<Node*> waiting_;
  // Where each node stands in the list, and the nodes of each path (for the files forgotten); each
  // made when first needed.
  std::unordered_multimap<const Node*, std::size_t> placesOfNode_;
  std::unordered_multimap<std::string_view, Node*> indexOfPath_;
  std::uint64_t removalsSeen_ = 0;
  std::vector<std::weak_ptr<DataIsReadyObserver>> waiters_;
};

}  // namespace pellora
