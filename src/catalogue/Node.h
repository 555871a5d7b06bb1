#pragma once
// The record of one scanned file: its name and path in the derived forms used for display and
// ordering, and the gateway through which views and outputs ask for the file's metadata. A node
// holds no metadata itself: built-in keys come from its own fields, every other key from the
// metadata store, after the key's source has been read for the file.
//
// Nodes are shared (std::shared_ptr) between the file list, tables, the map and the write queue,
// and are made through make(), which also queues the file's first ExifTool read.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/DataIsReadyObserver.h"
#include "catalogue/DisplayStringWrapper.h"
#include "catalogue/MetadataSource.h"
#include "catalogue/NodeComparisonResult.h"
#include "catalogue/SortMode.h"
#include "catalogue/StoredKey.h"
#include "catalogue/WeakDataIsReadyObserverReference.h"
#include "catalogue/WrappedMetaDataValue.h"
#include "platform/core/Date.h"

namespace pellora {

class PreviewTableItemFormatter;

class Node : public std::enable_shared_from_this<Node> {
 public:
  // A node for the file at `absolutePath`, named `name` (its last component), in the folder
  // `relativePath` below its source; its ExifTool read is queued at once.
  static std::shared_ptr<Node> make(std::string name, std::string absolutePath, std::string relativePath);

  virtual ~Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string name;
  const std::string smartName;          // digit groups padded to 32 characters, for ordering
  const std::string absolutePath;       // the key of all the file's stored values, and its identity
  const std::string smartAbsolutePath;  // padded like smartName, for ordering only
  const std::string fileName;           // name without its last extension
  const std::string fileNameUpToFirstPeriod;
  const std::string parent;             // the second-to-last path component
  const std::string absoluteParentPath;
  const std::string relativePath;

  // The file's tags joined by ", " (from the extended attribute "user.xdg.tags"), computed once.
  const std::optional<std::string>& tags();
  // The file's tag names; nothing when the file has none or they cannot be read.
  std::optional<std::vector<std::string>> extractTags() const;

  // Registers `observer` for the source of `key` (nothing for a key without a source). The node does
  // not keep it alive; each registration brings one update() per signal.
  void addDataObserver(const std::shared_ptr<DataIsReadyObserver>& observer, std::string_view key);
  // Drops every registration of this very observer for the source.
  void remove(const DataIsReadyObserver& observer, MetadataSource source);
  // How many registrations the source holds, gone observers included until they are swept.
  std::size_t dataObserverCount(MetadataSource source);
  // Tells the source's observers, on the main queue, that its values are stored; any thread.
  void signalDataIsNowReady(MetadataSource source);
  // Whether the node has told its observers so for the source at least once.
  bool hasSignalledDataIsReady(MetadataSource source) const {
    return (signalled_.load(std::memory_order_acquire) & (std::uint64_t{1} << rawValue(source))) != 0;
  }

  // The value as shown, on one line (a text's line breaks and tabs as spaces, never as escapes).
  // Never reads the file here: an unread source is queued and answers Waiting.
  DisplayStringWrapper getDisplayString(std::string_view key);
  // The value as shown, after reading an unread source on the calling thread (as a synchronous
  // getter of the key and then getDisplayString would, with fewer lookups).
  DisplayStringWrapper getDisplayStringSync(std::string_view key);
  // The value; reads an unread source on the calling thread first.
  WrappedMetaDataValue getWrappedValueSync(std::string_view key);
  // As text: strings raw, dates by the default formatter, integers as byte counts, missing as "Null".
  std::string getStringValueSync(std::string_view key);
  // A stored date, else the distant past (no built-in keys).
  platform::Date getDateValueSync(std::string_view key);
  // A stored integer, else 0 (no built-in keys).
  std::int64_t getIntValueSync(std::string_view key);
  // getWrappedValueSync for many nodes and one key, [i] for nodes[i], with one batch lookup in the store.
  static std::vector<WrappedMetaDataValue> getWrappedValuesSync(std::span<Node* const> nodes, std::string_view key);
  // The same for many nodes at once, as sorting reads them, [i] for nodes[i]: the key is resolved
  // once, and the store is asked for all nodes in one batch.
  static std::vector<DisplayStringWrapper> getDisplayStringsSync(std::span<Node* const> nodes, const StoredKey& key);
  static std::vector<platform::Date> getDateValuesSync(std::span<Node* const> nodes, const StoredKey& key);
  static std::vector<std::int64_t> getIntValuesSync(std::span<Node* const> nodes, const StoredKey& key);

  // Keys resolved once for reading rows of many nodes (getRowSync). The key texts must outlive it.
  struct RowKeys {
    std::vector<bool> builtIn;                 // [i]: keys[i] comes from the node's own fields
    std::vector<std::optional<StoredKey>> stored;  // [i]: how keys[i] is stored; none when built in or unknown
    std::vector<MetadataSource> sources;       // the stored keys' sources, each once
  };
  // Resolves the keys; which keys are built in is the same for every node.
  RowKeys rowKeys(std::span<const std::string> keys);
  // values[i] = getWrappedValueSync(keys[i]) for every key at once: any source of them not read yet
  // is read on the calling thread first, and the stored values come from one lookup in the store.
  // `values` is meant to be reused from row to row: texts are copied into the strings in place.
  void getRowSync(std::span<const std::string> keys, const RowKeys& resolved, std::vector<WrappedMetaDataValue>& values);

  // The two nodes under the mode's order; may read their values synchronously (not for the main
  // thread with many nodes). The file list sorts by the same keys, read once per node.
  static NodeComparisonResult compare(Node& a, Node& b, SortMode mode);
  // The string orders' rule, ascending: case-insensitive, canonically equivalent texts the same.
  static NodeComparisonResult caseInsensitiveStringCompare(std::string_view a, std::string_view b);

  // The formatter whose date formatter (medium date, short time) turns dates into text.
  static const PreviewTableItemFormatter& defaultItemFormatter();

  // Marks the node as let go by the file list (its file is in no listed source any more): its
  // queued reads are dropped, and the map, the selection and the writes pass it over. For good;
  // a file listed again gets a new node. Any thread.
  void withdraw() { withdrawn_.store(true, std::memory_order_release); }
  bool isWithdrawn() const { return withdrawn_.load(std::memory_order_acquire); }

  // A read of the node queued and not begun yet, by the source whose read it is: while one waits,
  // asking again queues no other. Any thread.
  // True when none was waiting: the caller queues the read.
  bool claimQueuedRead(MetadataSource readSource) {
    const std::uint64_t bit = std::uint64_t{1} << rawValue(readSource);
    return (queuedReads_.fetch_or(bit, std::memory_order_acq_rel) & bit) == 0;
  }
  // The queued read has begun (or was dropped): a read asked for from now on is queued again.
  void queuedReadBegins(MetadataSource readSource) {
    queuedReads_.fetch_and(~(std::uint64_t{1} << rawValue(readSource)), std::memory_order_acq_rel);
  }

  // Identity is the exact absolute path: IMG_1.jpg and IMG_01.jpg are two files.
  friend bool operator==(const Node& a, const Node& b) { return a.absolutePath == b.absolutePath; }

 protected:
  Node(std::string name, std::string absolutePath, std::string relativePath);
  // Makes a node of the kind (which befriends Node) and queues its first ExifTool read.
  template <class Kind>
  static std::shared_ptr<Kind> makeAndQueueFirstRead(std::string name, std::string absolutePath,
                                                     std::string relativePath) {
    std::shared_ptr<Kind> node(new Kind(std::move(name), std::move(absolutePath), std::move(relativePath)));
    queueFirstRead(node);
    return node;
  }

 private:
  static void queueFirstRead(const std::shared_ptr<Node>& node);
  std::optional<WrappedMetaDataValue> builtInValue(std::string_view key);
  DisplayStringWrapper displayString(std::string_view key, bool readFirst);
  // The value once the key's source has been read for the file; none before.
  std::optional<WrappedMetaDataValue> retrievedValue(const StoredKey& key) const;
  // The same, after reading an unread source on the calling thread; for many nodes with one batch
  // lookup in the store.
  std::optional<WrappedMetaDataValue> retrievedValueSync(const StoredKey& key);
  static std::vector<std::optional<WrappedMetaDataValue>> retrievedValuesSync(std::span<Node* const> nodes,
                                                                              const StoredKey& key);
  // A retrieved value as shown; Waiting (with a read queued) before its source has been read.
  DisplayStringWrapper shownValue(const StoredKey& key, std::optional<WrappedMetaDataValue> value);
  // A retrieved value, else whatever is stored (a read need not mark its source as read).
  WrappedMetaDataValue storedValue(const StoredKey& key, std::optional<WrappedMetaDataValue> value) const;
  WrappedMetaDataValue storedValueSync(std::string_view key);

  std::atomic<bool> withdrawn_{false};
  std::atomic<std::uint64_t> queuedReads_{0};
  std::atomic<std::uint64_t> signalled_{0};  // by source, once signalDataIsNowReady has been called
  std::once_flag tagsOnce_;
  std::optional<std::string> tags_;
  std::mutex dataReadyObserverListLock_;
  // Made at the first registration: most nodes never have an observer, and a scan makes many nodes.
  std::unique_ptr<std::array<std::vector<WeakDataIsReadyObserverReference>, metadataSourceCount>> dataReadyObservers_;
};

// The nodes that are not withdrawn, in their order: what may be selected.
std::vector<std::shared_ptr<Node>> withoutWithdrawn(std::vector<std::shared_ptr<Node>> nodes);

// Two lists of nodes are equal when they have the same length and equal nodes in the same order
// (as selections are compared); a null entry equals only a null entry.
bool nodeListsAreEqual(std::span<const std::shared_ptr<Node>> a, std::span<const std::shared_ptr<Node>> b);

}  // namespace pellora

template <>
struct std::hash<pellora::Node> {
  size_t operator()(const pellora::Node& node) const noexcept { return std::hash<std::string>()(node.absolutePath); }
};
