/*
 * Implements Node: each node derives its name and path forms once, at construction, and answers
 * metadata through one gateway. Built-in keys come from those fields; any other key goes through
 * StoredKey to a source and to MetadataStorage. When the store holds no retrieved value, the
 * source is either queued through NodeReads or read on the calling thread. Observers are
 * registered per source under one lock and told on the main queue. The batch getters make one
 * store lookup for all nodes through retrievedValuesSync, then turn each node's value into its
 * answer with answersFor.
 */
#include "catalogue/Node.h"

#include <algorithm>

#include "catalogue/MetadataStorage.h"
#include "catalogue/NodeReads.h"
#include "catalogue/NodeSortKey.h"
#include "catalogue/PreviewTableItemFormatter.h"
#include "catalogue/TagManager.h"
#include "catalogue/DataAvailabilty.h"
#include "platform/core/ByteCountFormatter.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/ExtendedAttributes.h"
#include "platform/core/MainQueue.h"
#include "platform/core/PathText.h"
#include "platform/core/UnicodeText.h"
#include "catalogue/ExtractText.h"
#include "toolkit/text/TextExtensions.h"

namespace pellora {
namespace {
using Wrapped = WrappedMetaDataValue;

// find gives npos when the name has no period, and substr(0, npos) keeps the whole name:
// "a.tar.gz" gives "a", "README" stays "README", ".bashrc" gives "".
std::string upToFirstPeriod(const std::string& name) { return name.substr(0, name.find('.')); }

// With fewer than two components there is no parent name, so the answer is empty rather than an
// out-of-range index.
std::string secondToLastComponent(const std::string& path) {
  const auto components = platform::pathComponents(path);
  return components.size() < 2 ? std::string() : components[components.size() - 2];
}

// No source means TagManager knows no source for the key; addDataObserver then drops the
// registration.
std::optional<MetadataSource> sourceOf(std::string_view key) { return TagManager::shared().source(key); }

std::string dateText(platform::Date date) { return Node::defaultItemFormatter().dateFormatter.string(date); }

// A stored value as text; nothing for None. Strings are left as they are.
std::optional<std::string> textOf(const Wrapped& value) {
  if (const auto* string = value.get<Wrapped::StringValue>()) return string->value;
  if (const auto* date = value.get<Wrapped::DateValue>()) return dateText(date->value);
  if (const auto* boolean = value.get<Wrapped::BoolValue>()) return boolean->value ? "true" : "false";
  if (const auto* integer = value.get<Wrapped::NSInteger>()) return platform::ByteCountFormatter::string(integer->value);
  return std::nullopt;
}

// A missing or non-date value falls back to the distant past, so callers always get a date.
platform::Date dateOf(const Wrapped& value) {
  const auto* date = value.get<Wrapped::DateValue>();
  return date ? date->value : platform::Date::distantPast();
}

// A missing or non-integer value counts as 0.
std::int64_t integerOf(const Wrapped& value) {
  const auto* integer = value.get<Wrapped::NSInteger>();
  return integer ? integer->value : 0;
}

// answer(node, value) for each node and its retrieved value, in order.
template <class Answer, class Make>
std::vector<Answer> answersFor(std::span<Node* const> nodes, std::vector<std::optional<Wrapped>> values, Make answer) {
  std::vector<Answer> answers;
  answers.reserve(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) answers.push_back(answer(*nodes[i], std::move(values[i])));
  return answers;
}

// These two keys store a DataAvailabilty as an integer, not a number to show.
bool isStatusKey(std::string_view key) { return key == "GPSDataAvailable" || key == "IPTCDataComplete"; }

// The final empty text is reached only for a value outside the four listed states.
const char* availabilityText(DataAvailabilty state) {
  switch (state) {
    case DataAvailabilty::none: return "none";
    case DataAvailabilty::complete: return "complete";
    case DataAvailabilty::incomplete: return "incomplete";
    case DataAvailabilty::divergent: return "divergent";
  }
  return "";
}

// A status key's stored state as shown: its name, or absent for a value that is not a state.
DisplayStringWrapper statusDisplayString(const Wrapped& value) {
  const auto* integer = value.get<Wrapped::NSInteger>();
  const auto state = integer ? makeDataAvailabilty(integer->value) : std::nullopt;
  if (!state) return DisplayStringWrapper::NotPresent{};
  return DisplayStringWrapper::Present{availabilityText(*state)};
}
}  // namespace

// The node must be owned by a shared_ptr before its first read is queued, because NodeReads::queue
// and shared_from_this need that owner.
std::shared_ptr<Node> Node::make(std::string name, std::string absolutePath, std::string relativePath) {
  return makeAndQueueFirstRead<Node>(std::move(name), std::move(absolutePath), std::move(relativePath));
}

// The initializers read this->name and this->absolutePath because the parameters have been moved
// from. This works only while name and absolutePath are declared before the fields derived from
// them.
Node::Node(std::string name, std::string absolutePath, std::string relativePath)
    : name(std::move(name)),
      smartName(stringByExpandingAllNumberGroups(this->name)),
      absolutePath(std::move(absolutePath)),
      smartAbsolutePath(stringByExpandingAllNumberGroups(this->absolutePath)),
      fileName(platform::deletingPathExtension(this->name)),
      fileNameUpToFirstPeriod(upToFirstPeriod(this->name)),
      parent(secondToLastComponent(this->absolutePath)),
      absoluteParentPath(platform::deletingLastPathComponent(this->absolutePath)),
      relativePath(std::move(relativePath)) {}

void Node::queueFirstRead(const std::shared_ptr<Node>& node) {
  NodeReads::queue(node, MetadataSource::exifTool);
}

NodeComparisonResult Node::compare(Node& a, Node& b, SortMode mode) { return NodeSortKey(mode).compare(a, b); }

// A negative order puts a first, a positive one b first, and zero makes them the same.
NodeComparisonResult Node::caseInsensitiveStringCompare(std::string_view a, std::string_view b) {
  const int order = platform::compareCaseInsensitive(a, b);
  if (order < 0) return NodeComparisonResult::aBeforeB;
  return order > 0 ? NodeComparisonResult::bBeforeA : NodeComparisonResult::same;
}

const PreviewTableItemFormatter& Node::defaultItemFormatter() {
  // Kept to the end: reads and sorts may run while the program exits.
  static const auto* formatter = new PreviewTableItemFormatter(
      platform::DateFormatter(platform::DateFormatter::Style::mediumStyle, platform::DateFormatter::Style::shortStyle));
  return *formatter;
}

// call_once also caches a missing result: a file without tags is not asked again, and concurrent
// callers wait for the first.
const std::optional<std::string>& Node::tags() {
  std::call_once(tagsOnce_, [this] {
    if (auto names = extractTags()) tags_ = asCommaSeparatedString(*names);
  });
  return tags_;
}

// The attribute is split at commas and each piece trimmed; empty pieces are dropped, so "red,
// ,blue" gives red and blue. With no pieces left the answer is nothing.
std::optional<std::vector<std::string>> Node::extractTags() const {
  const auto attribute = platform::ExtendedAttributes::get(absolutePath, "user.xdg.tags");
  if (!attribute) return std::nullopt;
  // Comma-separated, as the desktop's file managers write them.
  std::vector<std::string> names;
  std::string_view rest = *attribute;
  for (bool more = true; more;) {
    const auto comma = rest.find(',');
    // The last piece has no comma after it; substr(0, npos) then takes all that is left, and the
    // loop ends.
    more = comma != std::string_view::npos;
    if (const auto tag = ExtractText::trim(rest.substr(0, comma)); !tag.empty()) names.emplace_back(tag);
    if (more) rest.remove_prefix(comma + 1);
  }
  if (names.empty()) return std::nullopt;
  return names;
}

// A weak reference and the raw address are stored together. Duplicates are not filtered, and the
// per-source array is allocated under the lock at the first registration.
void Node::addDataObserver(const std::shared_ptr<DataIsReadyObserver>& observer, std::string_view key) {
  const auto source = sourceOf(key);
  if (!observer || !source) return;
  std::lock_guard lock(dataReadyObserverListLock_);
  if (!dataReadyObservers_) dataReadyObservers_ = std::make_unique<decltype(dataReadyObservers_)::element_type>();
  (*dataReadyObservers_)[rawValue(*source)].push_back({observer, observer.get()});
}

// Matching by address still finds the entry when the weak reference can no longer be locked.
// Expired entries for the source are swept in the same pass.
void Node::remove(const DataIsReadyObserver& observer, MetadataSource source) {
  std::lock_guard lock(dataReadyObserverListLock_);
  if (!dataReadyObservers_) return;
  std::erase_if((*dataReadyObservers_)[rawValue(source)], [&](const WeakDataIsReadyObserverReference& entry) {
    return entry.identity == &observer || entry.observer.expired();
  });
}

// Expired entries count until remove or a signal sweeps them.
std::size_t Node::dataObserverCount(MetadataSource source) {
  std::lock_guard lock(dataReadyObserverListLock_);
  return dataReadyObservers_ ? (*dataReadyObservers_)[rawValue(source)].size() : 0;
}

// The bit is set before posting, so hasSignalledDataIsReady answers true before any observer has
// been called.
void Node::signalDataIsNowReady(MetadataSource source) {
  signalled_.fetch_or(std::uint64_t{1} << rawValue(source), std::memory_order_acq_rel);
  // The captured shared_ptr keeps the node alive until the posted block has run.
  platform::MainQueue::async([self = shared_from_this(), source] {
    std::vector<std::shared_ptr<DataIsReadyObserver>> observers;
    {
      std::lock_guard lock(self->dataReadyObserverListLock_);
      if (!self->dataReadyObservers_) return;
      // The list is swept and copied to strong references under the lock, so every observer stays
      // alive through its call.
      auto& entries = (*self->dataReadyObservers_)[rawValue(source)];
      std::erase_if(entries, [](const WeakDataIsReadyObserverReference& entry) { return entry.observer.expired(); });
      for (const auto& entry : entries) {
        if (auto observer = entry.observer.lock()) observers.push_back(std::move(observer));
      }
    }
    // Without the lock: an observer may remove itself, or register others, from inside update().
    for (const auto& observer : observers) observer->dataIsReady(source, *self);
  });
}

// Nothing means the key is not built in. Every key except tags always gives a value; tags may give
// None.
std::optional<WrappedMetaDataValue> Node::builtInValue(std::string_view key) {
  if (key == "name") return Wrapped::StringValue{name};
  if (key == "absolute_path") return Wrapped::StringValue{absolutePath};
  if (key == "full_path_name_length") {
    // Counted in graphemes, so "é" written as e plus a combining accent counts as 1.
    return Wrapped::NSInteger{static_cast<std::int64_t>(platform::graphemeCount(absolutePath))};
  }
  if (key == "tags") {
    const auto& text = tags();
    return text ? Wrapped(Wrapped::StringValue{*text}) : Wrapped(Wrapped::None{});
  }
  if (key == "file_name") return Wrapped::StringValue{fileName};
  if (key == "file_name_without_any_extensions") return Wrapped::StringValue{fileNameUpToFirstPeriod};
  if (key == "parent") return Wrapped::StringValue{parent};
  if (key == "absolute_parent_path") return Wrapped::StringValue{absoluteParentPath};
  if (key == "relative_path") return Wrapped::StringValue{relativePath};
  return std::nullopt;
}

DisplayStringWrapper Node::getDisplayString(std::string_view key) { return displayString(key, false); }

DisplayStringWrapper Node::getDisplayStringSync(std::string_view key) { return displayString(key, true); }

// A built-in integer is printed as plain decimal: a path length of 1200 shows "1200", not
// byte-count text. An unknown key is not present, and no read is started for it.
DisplayStringWrapper Node::displayString(std::string_view key, bool readFirst) {
  if (const auto value = builtInValue(key)) {
    if (const auto* integer = value->get<Wrapped::NSInteger>()) {
      return DisplayStringWrapper::Present{std::to_string(integer->value)};
    }
    if (const auto text = textOf(*value)) return DisplayStringWrapper::Present{*text};
    return DisplayStringWrapper::NotPresent{};
  }
  const auto stored = StoredKey::of(key);
  if (!stored) return DisplayStringWrapper::NotPresent{};
  return shownValue(*stored, readFirst ? retrievedValueSync(*stored) : retrievedValue(*stored));
}

// Nothing here means the source is unread: its read is queued and the caller sees Waiting.
DisplayStringWrapper Node::shownValue(const StoredKey& key, std::optional<WrappedMetaDataValue> value) {
  if (!value) {
    NodeReads::queue(shared_from_this(), key.source);
    return DisplayStringWrapper::Waiting{};
  }
  if (isStatusKey(key.key.text)) return statusDisplayString(*value);
  if (auto* string = value->get<Wrapped::StringValue>()) {
    return DisplayStringWrapper::Present{onOneLine(std::move(string->value))};
  }
  if (const auto text = textOf(*value)) return DisplayStringWrapper::Present{*text};
  return DisplayStringWrapper::NotPresent{};
}

// The store answers only once the source is marked as retrieved for this path.
std::optional<WrappedMetaDataValue> Node::retrievedValue(const StoredKey& key) const {
  return MetadataStorage::shared().getWrappedValueIfRetrieved(absolutePath, key.key, key.source);
}

// Nothing is answered when readNow fails, for a withdrawn node or a source no reader supplies. A
// successful read is followed by a second lookup, which may still find nothing.
std::optional<WrappedMetaDataValue> Node::retrievedValueSync(const StoredKey& key) {
  if (auto value = retrievedValue(key)) return value;
  if (!NodeReads::readNow(shared_from_this(), key.source)) return std::nullopt;
  return retrievedValue(key);
}

// One batch lookup serves every node; only the misses are then read and looked up one at a time.
// values[i] belongs to nodes[i].
std::vector<std::optional<WrappedMetaDataValue>> Node::retrievedValuesSync(std::span<Node* const> nodes,
                                                                           const StoredKey& key) {
  std::vector<std::string_view> paths;
  paths.reserve(nodes.size());
  for (const Node* node : nodes) paths.push_back(node->absolutePath);
  auto values = MetadataStorage::shared().getWrappedValuesIfRetrieved(paths, key.key, key.source);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (!values[i]) values[i] = nodes[i]->retrievedValueSync(key);
  }
  return values;
}

// The fallback asks the store by the key's text, whether or not the source is marked read.
WrappedMetaDataValue Node::storedValue(const StoredKey& key, std::optional<WrappedMetaDataValue> value) const {
  if (value) return std::move(*value);
  return MetadataStorage::shared().getWrappedValue(absolutePath, key.key.text, key.source);
}

// A key StoredKey cannot resolve gives None without any read.
WrappedMetaDataValue Node::storedValueSync(std::string_view key) {
  const auto stored = StoredKey::of(key);
  return stored ? storedValue(*stored, retrievedValueSync(*stored)) : Wrapped::None{};
}

WrappedMetaDataValue Node::getWrappedValueSync(std::string_view key) {
  if (auto value = builtInValue(key)) return std::move(*value);
  return storedValueSync(key);
}

// builtInValue is asked of this node only, so for tags this reads the node's attribute once.
// Sources keep the order in which they first appear, each once, by a linear search.
Node::RowKeys Node::rowKeys(std::span<const std::string> keys) {
  RowKeys resolved;
  for (const std::string& key : keys) {
    const bool builtIn = builtInValue(key).has_value();
    resolved.builtIn.push_back(builtIn);
    resolved.stored.push_back(builtIn ? std::nullopt : StoredKey::of(key));
    const auto& stored = resolved.stored.back();
    if (stored && std::find(resolved.sources.begin(), resolved.sources.end(), stored->source) == resolved.sources.end()) {
      resolved.sources.push_back(stored->source);
    }
  }
  return resolved;
}

// When the combined lookup fails, each source not marked retrieved is read on the calling thread,
// then the store is asked again with no sources to check.
void Node::getRowSync(std::span<const std::string> keys, const RowKeys& resolved, std::vector<WrappedMetaDataValue>& values) {
  values.resize(keys.size());
  auto& storage = MetadataStorage::shared();
  if (!storage.getWrappedValues(absolutePath, resolved.stored, resolved.sources, values)) {
    for (const MetadataSource source : resolved.sources) {
      if (storage.boolValueExistsAndIsTrue(absolutePath, "retrieved", source)) continue;
      NodeReads::readNow(shared_from_this(), source);
    }
    // Whatever is stored now (a read need not mark its source as read).
    storage.getWrappedValues(absolutePath, resolved.stored, {}, values);
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // This dereference relies on the key being built in for every node, as rowKeys found for this
    // one.
    if (resolved.builtIn[i]) values[i] = *builtInValue(keys[i]);
  }
}

// A missing value or None becomes the text "Null".
std::string Node::getStringValueSync(std::string_view key) {
  return textOf(getWrappedValueSync(key)).value_or("Null");
}

platform::Date Node::getDateValueSync(std::string_view key) { return dateOf(storedValueSync(key)); }

std::int64_t Node::getIntValueSync(std::string_view key) { return integerOf(storedValueSync(key)); }

// No nodes give no values. Whether a key is built in is decided from the first node only.
std::vector<WrappedMetaDataValue> Node::getWrappedValuesSync(std::span<Node* const> nodes, std::string_view key) {
  std::vector<WrappedMetaDataValue> values;
  if (nodes.empty()) return values;
  if (nodes.front()->builtInValue(key)) {  // the key alone decides whether a value is built in
    values.reserve(nodes.size());
    for (Node* node : nodes) values.push_back(*node->builtInValue(key));
    return values;
  }
  const auto stored = StoredKey::of(key);
  // An unresolved key gives one default-constructed value per node.
  if (!stored) return std::vector<WrappedMetaDataValue>(nodes.size());
  return answersFor<WrappedMetaDataValue>(nodes, retrievedValuesSync(nodes, *stored), [&](Node& node, auto value) {
    return node.storedValue(*stored, std::move(value));
  });
}

std::vector<DisplayStringWrapper> Node::getDisplayStringsSync(std::span<Node* const> nodes, const StoredKey& key) {
  return answersFor<DisplayStringWrapper>(nodes, retrievedValuesSync(nodes, key), [&](Node& node, auto value) {
    return node.shownValue(key, std::move(value));
  });
}

std::vector<platform::Date> Node::getDateValuesSync(std::span<Node* const> nodes, const StoredKey& key) {
  return answersFor<platform::Date>(nodes, retrievedValuesSync(nodes, key), [&](Node& node, auto value) {
    return dateOf(node.storedValue(key, std::move(value)));
  });
}

std::vector<std::int64_t> Node::getIntValuesSync(std::span<Node* const> nodes, const StoredKey& key) {
  return answersFor<std::int64_t>(nodes, retrievedValuesSync(nodes, key), [&](Node& node, auto value) {
    return integerOf(node.storedValue(key, std::move(value)));
  });
}

// Null entries are kept; only withdrawn nodes are removed.
std::vector<std::shared_ptr<Node>> withoutWithdrawn(std::vector<std::shared_ptr<Node>> nodes) {
  std::erase_if(nodes, [](const std::shared_ptr<Node>& node) { return node && node->isWithdrawn(); });
  return nodes;
}

// The four-iterator std::equal also compares the lengths. Nodes are equal by path, and a null
// entry matches only a null entry.
bool nodeListsAreEqual(std::span<const std::shared_ptr<Node>> a, std::span<const std::shared_ptr<Node>> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x && y ? *x == *y : x == y;
  });
}

}  // namespace pellora
