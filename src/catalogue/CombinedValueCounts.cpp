/*
 * Keeps, for one key over one list of nodes, a slot per place and a count per distinct value, so
 * the combined value is read from the counts instead of from the whole list. A process-wide cache
 * finds instances by key, source and node list. The storage's removal journal drives refresh(),
 * and each node still being read stays registered as a data observer until its value arrives.
 * combined, waitingCount, update and dataIsReady call refresh() first, and a place is always taken
 * off the counts (take) before it is counted again (recountAt).
 */
#include "catalogue/CombinedValueCounts.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "catalogue/CoordinateText.h"
#include "catalogue/MetadataStorage.h"
#include "catalogue/Node.h"
#include "platform/core/NumberText.h"

namespace pellora {
namespace {
// Every count alive, by key; a count is found by its key, source and list of nodes.
using Cache = std::unordered_map<std::string, std::vector<std::weak_ptr<CombinedValueCounts>>>;
Cache& cache() {
  static auto* counts = new Cache;
  return *counts;
}

bool sameNodes(const CombinedValueCounts::Nodes& a, const CombinedValueCounts::Nodes& b) {
  // Both lists need the same length and the same node objects in the same order, so equal paths in
  // distinct nodes do not match.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const auto& x, const auto& y) { return x.get() == y.get(); });
}
}  // namespace

std::string CombinedValueCounts::valueClass(std::string_view key, const std::string& text) {
  const bool numeric = key.ends_with('#');
  const auto number = numeric ? platform::doubleFromText(text) : std::nullopt;
  // A coordinate key is classed by its shown text, so 2.294481 and 2.29448100008889 both become
  // "c+2.294481". A non-finite coordinate falls through to its text.
  if (number && isCoordinateKey(key)) {
    if (std::string shown = normalizedCoordinateText(*number); !shown.empty()) return "c" + shown;
  } else if (number && !isCoordinateKey(key) && !std::isnan(*number)) {
    const double value = *number == 0 ? 0.0 : *number;  // -0 is 0
    // A number's class is the bytes of the double, so "1", "1.0" and "1e0" of a key ending in "#"
    // are one value. A NaN, or a text that does not read as a number, is classed by its text.
    return "n" + std::string(reinterpret_cast<const char*>(&value), sizeof value);
  }
  return "t" + text;
}

std::shared_ptr<CombinedValueCounts> CombinedValueCounts::of(const Nodes& nodes, const std::string& key,
                                                             MetadataSource source) {
  auto& entries = cache()[key];
  // Expired entries are dropped first, so the lock below does not yield null on the main thread.
  std::erase_if(entries, [](const auto& entry) { return entry.expired(); });
  for (const auto& entry : entries) {
    auto counts = entry.lock();
    if (counts->source_ != source || !sameNodes(counts->nodes_, nodes)) continue;
    counts->refresh();
    return counts;
  }
  // Built with new because the constructor is private. It is counted only after a shared_ptr owns
  // it, because countAll calls shared_from_this.
  std::shared_ptr<CombinedValueCounts> counts(new CombinedValueCounts(nodes, key, source));
  counts->countAll();
  entries.push_back(counts);
  return counts;
}

CombinedValueCounts::CombinedValueCounts(Nodes nodes, std::string key, MetadataSource source)
    : nodes_(std::move(nodes)), key_(std::move(key)), source_(source) {}

CombinedValueCounts::~CombinedValueCounts() {
  for (Node* node : waiting_) node->remove(*this, source_);
}

void CombinedValueCounts::countAll() {
  // Taken first: a file forgotten while the files are looked at is looked at again.
  removalsSeen_ = MetadataStorage::shared().removalCount();
  slots_.assign(nodes_.size(), Slot{});
  idOfClass_.clear();
  values_.clear();
  counted_ = 0;
  missing_ = 0;
  // The previous waiting set is kept for comparison: a node that is already registered and still
  // waits is not registered twice, and one that no longer waits is unregistered.
  const auto before = std::exchange(waiting_, {});
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (recountAt(i)) waiting_.insert(nodes_[i].get());
  }
  // Registered while they wait, each once.
  for (Node* node : waiting_) {
    if (!before.contains(node)) node->addDataObserver(shared_from_this(), key_);
  }
  for (Node* node : before) {
    if (!waiting_.contains(node)) node->remove(*this, source_);
  }
}

void CombinedValueCounts::refresh() {
  const auto& storage = MetadataStorage::shared();
  if (nodes_.empty() || storage.removalCount() == removalsSeen_) return;
  const auto removals = storage.removalsSince(removalsSeen_);
  // When the journal gives no list of paths for the span, every place is counted afresh.
  if (!removals.paths) {
    countAll();
    return;
  }
  removalsSeen_ = removals.upTo;
  if (indexOfPath_.empty()) {
    indexOfPath_.reserve(nodes_.size());
    for (const auto& node : nodes_) indexOfPath_.emplace(node->absolutePath, node.get());
  }
  std::unordered_set<Node*> done;
  for (const std::string& path : *removals.paths) {
    const auto [begin, end] = indexOfPath_.equal_range(path);
    for (auto place = begin; place != end; ++place) {
      // A node at several places appears under its path once per place. The done set stops it from
      // being recounted again, since recount already visits all of its places.
      if (done.insert(place->second).second) recount(*place->second);
    }
  }
}

void CombinedValueCounts::recount(Node& node) {
  if (placesOfNode_.empty()) {
    placesOfNode_.reserve(nodes_.size());
    for (std::size_t i = 0; i < nodes_.size(); ++i) placesOfNode_.emplace(nodes_[i].get(), i);
  }
  const auto [begin, end] = placesOfNode_.equal_range(&node);
  if (begin == end) return;
  bool waits = false;
  for (auto place = begin; place != end; ++place) {
    take(place->second);
    waits = recountAt(place->second) || waits;
  }
  if (waits) {
    // A node is registered once, however many of its places wait, and it is unregistered as soon
    // as none of them waits.
    if (waiting_.insert(&node).second) node.addDataObserver(shared_from_this(), key_);
  } else if (waiting_.erase(&node) > 0) {
    node.remove(*this, source_);  // registered again should it wait again
  }
}

bool CombinedValueCounts::recountAt(std::size_t index) {
  Node& node = *nodes_[index];
  const auto shown = node.getDisplayString(key_);
  if (shown.isWaiting()) {
    slots_[index] = Slot{};
    return true;
  }
  if (shown.isNotPresent()) {
    slots_[index] = Slot{Slot::State::missing, 0};
    ++missing_;
    return false;
  }
  const std::string& text = *shown.text();  // held by `shown`
  const auto [entry, added] = idOfClass_.try_emplace(valueClass(key_, text), static_cast<std::uint32_t>(values_.size()));
  if (added) values_.push_back(Value{});
  const std::uint32_t id = entry->second;
  slots_[index] = Slot{Slot::State::value, id};
  Value& value = values_[id];
  if (value.count++ == 0) ++counted_;
  // The value's text follows its lowest place: counting places 5 and then 2 of one value leaves
  // first at 2 with the text of place 2.
  if (value.count == 1 || index < value.first) {
    value.first = index;
    value.text = text;
  }
  return false;
}

void CombinedValueCounts::take(std::size_t index) {
  const Slot slot = std::exchange(slots_[index], Slot{});
  if (slot.state == Slot::State::missing) --missing_;
  if (slot.state != Slot::State::value) return;
  Value& value = values_[slot.valueId];
  if (--value.count == 0) --counted_;
  if (value.first != index || value.count == 0) return;
  // The value's next file in the list stands for it now.
  std::size_t next = index + 1;
  // The scan goes forward only, because every other place of the value lies after its first. For
  // example, removing the first place 2 from places 2, 7 and 9 makes 7 the first.
  while (next < slots_.size() && (slots_[next].state != Slot::State::value || slots_[next].valueId != slot.valueId)) {
    ++next;
  }
  if (next == slots_.size()) return;
  value.first = next;
  if (const auto shown = nodes_[next]->getDisplayString(key_); shown.text()) value.text = *shown.text();
}

CombinedValuesWrapper CombinedValueCounts::combined() {
  refresh();
  // Any file still being read makes the whole answer Waiting. Otherwise files without a value only
  // set someMissing, and with no counted value at all the answer is NoValue.
  if (!waiting_.empty()) return CombinedValuesWrapper::Waiting{};
  const bool someMissing = missing_ > 0;
  if (counted_ == 0) return CombinedValuesWrapper::NoValue{};
  // In the order of each value's first file: put in order here, not with each file's change.
  std::vector<const Value*> counted;
  counted.reserve(counted_);
  for (const Value& value : values_) {
    if (value.count > 0) counted.push_back(&value);
  }
  if (counted.size() == 1) return CombinedValuesWrapper::SingleValue{counted.front()->text, someMissing};
  // values_ is in id order, so the values are sorted here by first place: id 0 at place 8 and id 1
  // at place 3 come out as 1, then 0.
  std::sort(counted.begin(), counted.end(), [](const Value* a, const Value* b) { return a->first < b->first; });
  std::vector<std::string> texts;
  texts.reserve(counted.size());
  for (const Value* value : counted) texts.push_back(value->text);
  return CombinedValuesWrapper::MultipleValues{std::move(texts), someMissing};
}

std::size_t CombinedValueCounts::waitingCount() {
  refresh();
  return waiting_.size();
}

void CombinedValueCounts::addWaiter(const std::shared_ptr<DataIsReadyObserver>& waiter) { waiters_.push_back(waiter); }

void CombinedValueCounts::removeWaiter(const DataIsReadyObserver& waiter) {
  std::erase_if(waiters_, [&](const auto& entry) {
    const auto held = entry.lock();
    return !held || held.get() == &waiter;
  });
}

void CombinedValueCounts::update(MetadataSource source) {
  refresh();
  const auto self = shared_from_this();
  // Copies are walked because recount changes waiting_ and a waiter may add or remove waiters
  // while it is being told. self keeps the counts alive meanwhile.
  for (Node* node : std::vector<Node*>(waiting_.begin(), waiting_.end())) recount(*node);
  for (const auto& waiter : std::vector(waiters_)) {
    if (const auto held = waiter.lock()) held->update(source);
  }
}

void CombinedValueCounts::dataIsReady(MetadataSource source, Node& node) {
  refresh();
  if (waiting_.contains(&node)) recount(node);
  // A waiter may let go of the counts' last holder: they stay until every waiter has been told.
  const auto self = shared_from_this();
  for (const auto& waiter : std::vector(waiters_)) {
    if (const auto held = waiter.lock()) held->dataIsReady(source, node);
  }
}

}  // namespace pellora
