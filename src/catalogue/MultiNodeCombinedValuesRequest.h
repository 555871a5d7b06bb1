#pragma once
// One key's value over a set of nodes, for the info pane and the editing components: waits until
// no node's value is still being read, then calls its ready closure once; afterwards its owner
// asks it for the combined value. Made, updated, asked and terminated on the main thread only.
//
// The key's values are counted (CombinedValueCounts, shared by the requests over the same nodes):
// one file's arrival costs the same whatever the number of nodes, and so does a request made again
// over the same nodes, as the writes do when they set the selection again once a file is written.
//
// The counts hold their waiting requests weakly, so a waiting request keeps itself alive until it has
// fired or been terminated: an owner that lets go early still gets its closure called.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/CombinedValueCounts.h"
#include "catalogue/CombinedValuesWrapper.h"
#include "catalogue/DataIsReadyObserver.h"
#include "catalogue/MetadataSource.h"
#include "catalogue/Node.h"

namespace pellora {

class MultiNodeCombinedValuesRequest : public DataIsReadyObserver,
                                       public std::enable_shared_from_this<MultiNodeCombinedValuesRequest> {
 public:
  // `source` is the one the catalogue maps `key` to; the request unregisters from it. When every
  // value is already there, `readyClosure` runs before make() returns; with no nodes it runs
  // later on the main queue.
  static std::shared_ptr<MultiNodeCombinedValuesRequest> make(std::vector<std::shared_ptr<Node>> nodes,
                                                              std::string key, MetadataSource source,
                                                              std::function<void()> readyClosure);
  ~MultiNodeCombinedValuesRequest() override;
  MultiNodeCombinedValuesRequest(const MultiNodeCombinedValuesRequest&) = delete;
  MultiNodeCombinedValuesRequest& operator=(const MultiNodeCombinedValuesRequest&) = delete;

  // The nodes' values for `key` combined; may be asked at any time, also after terminate().
  CombinedValuesWrapper combinedDisplayStringWrapper(std::string_view key) const;
  // Drops the ready closure, unregisters from every node and lets go of the request's own hold.
  void terminate();
  // A node's source has been read: when no node waits any more, the closure runs and the request ends.
  void update(MetadataSource source) override;
  void dataIsReady(MetadataSource source, Node& node) override;
  // How many of the nodes the request still waits for, each once.
  std::size_t waitingCount() const;

  const std::vector<std::shared_ptr<Node>>& nodes() const { return nodes_; }
  const std::string& key() const { return key_; }
  MetadataSource source() const { return source_; }

 private:
  MultiNodeCombinedValuesRequest(std::vector<std::shared_ptr<Node>> nodes, std::string key, MetadataSource source,
                                 std::function<void()> readyClosure);
  void finish();
  // Ends the request when it waits for no node any more.
  void finishWhenNoneWaits();

  std::function<void()> readyClosure_;
  const std::vector<std::shared_ptr<Node>> nodes_;
  const std::string key_;
  const MetadataSource source_;
  // Set while the request waits for a node's value.
  std::shared_ptr<MultiNodeCombinedValuesRequest> selfWhileWaiting_;
  // The key's counts over the nodes; none for no nodes.
  std::shared_ptr<CombinedValueCounts> counts_;
};

}  // namespace pellora
