/*
 * Turns a sort mode into the key nodes are ordered by, and compares nodes through it. The
 * constructor folds the mode to its ascending value, keeps the direction apart and resolves the
 * stored metadata key once. kind() and largerFirst() then pick the key type and which way it runs.
 * The key functions build one key per node in a batch. unread(), waitsForReads() and readUnread()
 * find and read the nodes whose stored value has not been retrieved yet.
 */
#include "catalogue/NodeSortKey.h"

#include <array>
#include <cstring>

#include "catalogue/MetadataStorage.h"
#include "catalogue/Node.h"
#include "catalogue/NodeReads.h"
#include "platform/core/UnicodeText.h"

namespace pellora {
namespace {
// Clears the low bit: cityDescending (17) becomes cityAscending (16), and even values stay as they
// are.
SortMode ascendingOf(SortMode mode) { return static_cast<SortMode>(rawValue(mode) & ~std::int64_t{1}); }

// The metadata key of an order that reads a stored value.
const char* metadataKey(SortMode mode) {
  // Switching on the folded mode means only ascending cases need listing; name and path orders
  // take the default.
  switch (ascendingOf(mode)) {
    case SortMode::fileCreationDateAscending: return "creation_date";
    case SortMode::fileModificationDateAscending: return "modification_date";
    case SortMode::contentCreationDateAscending: return "contentcreationdate";
    case SortMode::sizeAscending: return "size";
    case SortMode::cityAscending: return "City";
    case SortMode::countryAscending: return "Country";
    case SortMode::subLocationAscending: return "Sub-location";
    case SortMode::provinceAscending: return "Province-State";
    default: return "";
  }
}

// The location orders hold the highest values, 16 to 23: provinceDescending (23) folds to 22,
// which passes, while absolutePathDescending (15) folds to 14, which does not.
bool isLocation(SortMode mode) { return rawValue(ascendingOf(mode)) >= rawValue(SortMode::cityAscending); }

// prefix and text, copied one after the other into `texts`.
std::string_view kept(std::string_view prefix, std::string_view text, std::pmr::memory_resource& texts) {
  auto* copy = static_cast<char*>(texts.allocate(prefix.size() + text.size(), 1));
  std::memcpy(copy, prefix.data(), prefix.size());
  std::memcpy(copy + prefix.size(), text.data(), text.size());
  return {copy, prefix.size() + text.size()};
}

// A display value as a text that orders as the display values do: absent, then waiting, then
// present values by their text (bytewise, letter case counting).
std::string_view orderedText(const DisplayStringWrapper& value, std::pmr::memory_resource& texts) {
  // The prefixes order the kinds bytewise: absent "" sorts before waiting "\x01", which sorts
  // before a present "\x02Paris", because an empty text sorts first and 0x01 is below 0x02.
  if (const auto* text = value.text()) return kept("\x02", *text, texts);
  return value.isWaiting() ? "\x01" : "";
}

template <class Key>
NodeComparisonResult compareKeys(const Key& a, const Key& b, bool largerFirst) {
  // Needs only operator<, and keys where neither is less come out as same. largerFirst swaps which
  // side must be less: sizes 10 and 20 give aBeforeB when it is false and bBeforeA when it is
  // true.
  const bool aFirst = largerFirst ? b < a : a < b;
  const bool bFirst = largerFirst ? a < b : b < a;
  if (aFirst) return NodeComparisonResult::aBeforeB;
  return bFirst ? NodeComparisonResult::bBeforeA : NodeComparisonResult::same;
}
}  // namespace

// metadataKey returns a literal, which outlives stored_ as StoredKey requires.
NodeSortKey::NodeSortKey(SortMode mode)
    : mode_(ascendingOf(mode)), descending_(isDescending(mode)), stored_(StoredKey::of(metadataKey(mode))) {}

NodeSortKey::Kind NodeSortKey::kind() const {
  switch (mode_) {
    case SortMode::fileCreationDateAscending:
    case SortMode::fileModificationDateAscending:
    case SortMode::contentCreationDateAscending: return Kind::date;
    case SortMode::sizeAscending: return Kind::size;
    default: return Kind::text;
  }
}

bool NodeSortKey::largerFirst() const {
  const bool ascendingLargerFirst = kind() == Kind::date || isLocation(mode_);
  // The descending flag flips the natural direction: sizeDescending gives false != true, so larger
  // sizes come first, and fileCreationDateAscending gives true != false, so later dates come
  // first.
  return ascendingLargerFirst != descending_;
}

bool NodeSortKey::sameKey(SortMode a, SortMode b) {
  // Name and sequence, and path and sequence, both compare the smart name.
  const auto keyOf = [](SortMode mode) {
    const SortMode ascending = ascendingOf(mode);
    return ascending == SortMode::pathAndSequenceAscending ? SortMode::nameAndSequenceAscending : ascending;
  };
  return keyOf(a) == keyOf(b);
}

// Keys without a source (none of the orders' keys) have no value: absent, the distant past, 0.
std::vector<std::string_view> NodeSortKey::textKeys(std::span<Node* const> nodes,
                                                    std::pmr::memory_resource& texts) const {
  const auto each = [&](auto key) {
    std::vector<std::string_view> keys;
    keys.reserve(nodes.size());
    // Copying each key into `texts` keeps the view valid once the value key() returned is gone.
    for (Node* node : nodes) keys.push_back(kept("", key(*node), texts));
    return keys;
  };
  switch (mode_) {
    case SortMode::nameAndSequenceAscending:
    case SortMode::pathAndSequenceAscending:
      return each([](Node& node) { return platform::caseInsensitiveSortKey(node.smartName); });
    case SortMode::nameAscending: return each([](Node& node) { return platform::caseInsensitiveSortKey(node.name); });
    case SortMode::absolutePathAscending:
      return each([](Node& node) { return platform::caseInsensitiveSortKey(node.absolutePath); });
    default: break;
  }
  // Default views are all empty, so every pair compares the same.
  if (!stored_) return std::vector<std::string_view>(nodes.size());
  // What the order compares is the value as shown, once the file's source has been read.
  std::vector<std::string_view> keys;
  keys.reserve(nodes.size());
  for (const auto& value : Node::getDisplayStringsSync(nodes, *stored_)) keys.push_back(orderedText(value, texts));
  return keys;
}

std::vector<platform::Date> NodeSortKey::dateKeys(std::span<Node* const> nodes) const {
  if (!stored_) return std::vector<platform::Date>(nodes.size(), platform::Date::distantPast());
  return Node::getDateValuesSync(nodes, *stored_);
}

std::vector<std::int64_t> NodeSortKey::sizeKeys(std::span<Node* const> nodes) const {
  if (!stored_) return std::vector<std::int64_t>(nodes.size(), 0);
  return Node::getIntValuesSync(nodes, *stored_);
}

std::vector<Node*> NodeSortKey::unread(std::span<Node* const> nodes, bool all) const {
  std::vector<Node*> found;
  // Without a stored key, or for file-system attributes, nothing counts as unread: waitsForReads
  // answers false, and readUnread reads nothing and returns true.
  if (!stored_ || stored_->source == MetadataSource::basicInformation) return found;
  std::vector<std::string_view> paths;
  paths.reserve(nodes.size());
  for (const Node* node : nodes) paths.push_back(node->absolutePath);
  // Only values already retrieved come back; an empty entry is a node whose source has not been
  // read.
  const auto values = MetadataStorage::shared().getWrappedValuesIfRetrieved(paths, stored_->key, stored_->source);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (values[i] || nodes[i]->isWithdrawn()) continue;  // a withdrawn file is read no more
    found.push_back(nodes[i]);
    if (!all) break;
  }
  return found;
}

bool NodeSortKey::waitsForReads(std::span<Node* const> nodes) const { return !unread(nodes, false).empty(); }

bool NodeSortKey::readUnread(std::span<Node* const> nodes, const std::function<bool()>& abandoned) const {
  // All unread nodes are gathered before the first read, and abandoned is asked before each read,
  // not after the last.
  for (Node* node : unread(nodes, true)) {
    if (abandoned()) return false;
    // stored_ is set here, because unread returns nodes only when it is; shared_from_this needs
    // the node to be owned by a shared_ptr.
    NodeReads::readNow(node->shared_from_this(), stored_->source);
  }
  return true;
}

NodeComparisonResult NodeSortKey::compare(Node& a, Node& b) const {
  Node* const nodes[] = {&a, &b};
  const auto both = [&](const auto& keys) { return compareKeys(keys[0], keys[1], largerFirst()); };
  switch (kind()) {
    case Kind::date: return both(dateKeys(nodes));
    case Kind::size: return both(sizeKeys(nodes));
    case Kind::text: break;
  }
  // Two text keys often fit in these 256 stack bytes; longer ones spill to the monotonic
  // resource's upstream, the default memory resource. The views die with `texts`, after the result
  // is computed.
  std::array<char, 256> room;
  std::pmr::monotonic_buffer_resource texts(room.data(), room.size());
  return both(textKeys(nodes, texts));
}

}  // namespace pellora
